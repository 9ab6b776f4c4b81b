#!/usr/bin/env zsh
# Prints, one a line, the candidates zsh's completion offers at the end of a
# command line, with the completion functions of a folder loaded first:
#
#   zsh -f zshcomplete.zsh <function-folder> <command line>
#
# zsh completes only in an interactive shell with its line editor, so one is
# started on a pseudo-terminal and Tab is pressed there.
zmodload zsh/zpty || exit 1
folder=$1
commandline=$2

zpty shell zsh -f -i
# The markers are put together in the shell, so the echo of these lines never holds them.
zpty -w shell "PROMPT= RPROMPT= PS2= ; unsetopt zle_bracketed_paste 2>/dev/null"
zpty -w shell "fpath=(${(q)folder} \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w shell "zstyle ':completion:*' list-prompt ''; zstyle ':completion:*' menu no"
# Every candidate added is printed between markers; matches of helpers that
# only ask (-O, -A, -D) are not offered and not printed.
zpty -w shell 'compadd() {
  if (( ${@[(I)-(O|A|D)*]} )); then builtin compadd "$@"; return; fi
  local -a found; builtin compadd -O found "$@"
  local candidate; for candidate in $found; do print -r -- "<cand""idate>$candidate</cand""idate>"; done
  builtin compadd "$@"
}'
zpty -w shell '__finish() { print -r -- "<do""ne>"; exit }'
zpty -w shell '__capture() { comppostfuncs=(__finish); zle complete-word }; zle -N __capture; bindkey "^I" __capture'
zpty -w -n shell "$commandline"$'\t'

output=
deadline=$(( SECONDS + 20 ))
while (( SECONDS < deadline )); do
  chunk=
  zpty -rt shell chunk 2>/dev/null && output+=$chunk || sleep 0.05
  [[ $output == *'<done>'* ]] && break
done
zpty -d shell
[[ $output == *'<done>'* ]] || { print -u2 "no completion within 20 s"; exit 1; }
print -rl -- ${(f)"$(print -r -- $output | sed -n 's/.*<candidate>\(.*\)<\/candidate>.*/\1/p' | tr -d '\r' | sort -u)"}

# bash completion for nubric: the subcommands, their options, program files
# (*.nubr) for FILE and for the window, and the serial ports present for --port
# with the beginnings of a board's name on another computer.

# The serial ports present, one a line, as the program lists them for completions.
_nubric_ports()
{
    command nubric ports --names 2>/dev/null
}

_nubric()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    local subcommands="run eeprom list ports terminal sim help"

    # "--port=VALUE" reaches us as "--port" "=" "VALUE".
    if [[ $cur == = ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 1]}
        cur=
    elif [[ $prev == = ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi

    local subcommand= word
    for word in "${COMP_WORDS[@]:1:COMP_CWORD - 1}"; do
        case $word in
            -*|=) ;;
            *) subcommand=$word; break ;;
        esac
    done

    local options=
    case $subcommand in
        '')
            if [[ $cur == -* ]]; then
                options="--help -h --version -v"
            else
                # A subcommand, or a program file to open in the window.
                compopt -o filenames 2>/dev/null
                mapfile -t COMPREPLY < <(compgen -W "$subcommands" -- "$cur"; compgen -d -- "$cur"
                                         compgen -f -X '!*.nubr' -- "$cur")
                return
            fi
            ;;
        run|eeprom) options="--help -h --port -p --all --json" ;;
        list) options="--help -h --json" ;;
        ports) options="--help -h --json --names" ;;
        terminal) options="--help -h --port -p --no-reconnect --timestamps --record" ;;
        sim) options="--help -h --input --steps --time --pin --ad0 --ad1 --ad2 --instruction-time --trace --json" ;;
        help)
            mapfile -t COMPREPLY < <(compgen -W "${subcommands% help}" -- "$cur")
            return
            ;;
        *) return ;;
    esac

    case $prev in
        --port|-p)
            local IFS=$'\n'
            mapfile -t COMPREPLY < <(compgen -W "$(_nubric_ports)"$'\n'"rfc2217://"$'\n'"socket://" -- "$cur")
            # The host and port go on right after the scheme.
            [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *:// ]] && compopt -o nospace 2>/dev/null
            return
            ;;
        --input|--steps|--time|--pin|--ad0|--ad1|--ad2|--instruction-time)
            # A number: nothing to offer.
            return
            ;;
        --record)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return
            ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    case $subcommand in
        run|eeprom|list|sim)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -d -- "$cur"; compgen -f -X '!*.nubr' -- "$cur")
            ;;
    esac
}
complete -F _nubric nubric

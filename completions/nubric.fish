# fish completion for nubric: the subcommands, their options, program files
# (*.nubr) for FILE and for the window, and the serial ports present for --port
# with the beginnings of a board's name on another computer.

# The serial ports present, one a line, as the program lists them for completions.
function __nubric_ports
    command nubric ports --names 2>/dev/null
end

# Folders and program files (*.nubr) that start with the word being completed.
function __nubric_programs
    __fish_complete_path "$(commandline -ct)" program | string match -r '^[^\t]*(?:/|\.nubr)\t.*$'
end

set -l subcommands run eeprom list ports terminal sim help

complete -c nubric -f
complete -c nubric -n "not __fish_seen_subcommand_from $subcommands" -a run -d 'send the program to the board to run it'
complete -c nubric -n "not __fish_seen_subcommand_from $subcommands" -a eeprom -d 'send the program to the board to store it in its EEPROM'
complete -c nubric -n "not __fish_seen_subcommand_from $subcommands" -a list -d 'show the program as the board will get it'
complete -c nubric -n "not __fish_seen_subcommand_from $subcommands" -a ports -d 'list the serial ports present'
complete -c nubric -n "not __fish_seen_subcommand_from $subcommands" -a terminal -d 'show the numbers the board prints and answer it'
complete -c nubric -n "not __fish_seen_subcommand_from $subcommands" -a sim -d 'run the program on a model of the board, without one'
complete -c nubric -n "not __fish_seen_subcommand_from $subcommands" -a help -d 'tell more of a subcommand'
complete -c nubric -n "not __fish_seen_subcommand_from $subcommands" -s v -l version -d 'tell the version'
# A program file to open in the window.
complete -c nubric -n "__fish_is_first_arg" -a '(__nubric_programs)'

complete -c nubric -s h -l help -d 'tell how to use nubric or a subcommand'
complete -c nubric -n '__fish_seen_subcommand_from run eeprom terminal' -s p -l port -x -a '(__nubric_ports; printf "%s\n" rfc2217:// socket://)' -d "the board's port"
complete -c nubric -n '__fish_seen_subcommand_from run eeprom' -l all -d 'every USB serial port present'
complete -c nubric -n '__fish_seen_subcommand_from run eeprom list ports' -l json -d 'write one JSON array'
complete -c nubric -n '__fish_seen_subcommand_from ports' -l names -d 'write only the device paths, one a line'
complete -c nubric -n '__fish_seen_subcommand_from sim' -l json -d 'write one JSON object at the end'
complete -c nubric -n '__fish_seen_subcommand_from sim' -l input -x -d 'an answer for Input A; again for the next'
complete -c nubric -n '__fish_seen_subcommand_from sim' -l steps -x -d 'stop after N instructions'
complete -c nubric -n '__fish_seen_subcommand_from sim' -l time -x -d 'stop at this simulated time in seconds'
complete -c nubric -n '__fish_seen_subcommand_from sim' -l pin -x -d 'the eight input pins as one number'
complete -c nubric -n '__fish_seen_subcommand_from sim' -l ad0 -x -d 'the analog input AD0'
complete -c nubric -n '__fish_seen_subcommand_from sim' -l ad1 -x -d 'the analog input AD1'
complete -c nubric -n '__fish_seen_subcommand_from sim' -l ad2 -x -d 'the analog input AD2'
complete -c nubric -n '__fish_seen_subcommand_from sim' -l instruction-time -x -d "each instruction's own simulated time in microseconds"
complete -c nubric -n '__fish_seen_subcommand_from sim' -l trace -d 'print each instruction run'
complete -c nubric -n '__fish_seen_subcommand_from terminal' -l no-reconnect -d 'end when the board vanishes instead of waiting for it'
complete -c nubric -n '__fish_seen_subcommand_from terminal' -l timestamps -d 'put its time before each number'
complete -c nubric -n '__fish_seen_subcommand_from terminal' -l record -r -F -d 'record each number to a CSV file'
complete -c nubric -n '__fish_seen_subcommand_from run eeprom list sim' -a '(__nubric_programs)'
complete -c nubric -n '__fish_seen_subcommand_from help' -a 'run eeprom list ports terminal sim'

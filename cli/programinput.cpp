#include "cli/programinput.h"

#include "cli/console.h"
#include "files/filenametext.h"
#include "files/programfile.h"

namespace nubric {

CommandResult<Editor> openProgram(const std::string& name)
{
    const std::string path = namedFile(programPath(name));
    FileResult<std::vector<std::string>> lines = readProgram(path);
    if (!lines)
        return CommandError{ExitCode::Usage,
                            "could not open \"" + shownFile(path) + "\": " + shownText(lines.error().detail)};
    Editor editor;
    BoxTexts boxes;
    editor.load(std::move(lines).value(), boxes);
    return editor;
}

}  // namespace nubric

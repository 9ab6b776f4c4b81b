#pragma once

namespace nubric {

class ActionRegistry;
class Zoom;

// The zoom's actions of the window's registry ("Zoom In", "Zoom Out",
// "Normal Size", in the terminal box's menu and on Ctrl++, Ctrl+-, Ctrl+0)
// change zoom, and each is greyed, saying why, where it would change
// nothing. zoom must outlive the registry's actions.
void connectZoomActions(ActionRegistry& actions, Zoom& zoom);

}  // namespace nubric

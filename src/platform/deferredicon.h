#pragma once

#include <QIcon>

#include <functional>

namespace mnsx::platform {

// An icon made only when it is first drawn or measured. For icons a window holds but
// rarely shows, whose making reads image files: the first image read of a process
// looks through Qt's image plugins, a millisecond or more of start-up. make must not
// return an empty icon, since the icon says it is not null before it is made.
QIcon deferredIcon(std::function<QIcon()> make);

} // namespace mnsx::platform

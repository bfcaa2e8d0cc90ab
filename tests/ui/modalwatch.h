#pragma once

// The window tests' name for the shared modal watch.

#include "support/modalwatch.h"

namespace mnsx::uitest {

using test::closeModal;
using test::MessageBoxSeen;
using test::ModalWatch;

} // namespace mnsx::uitest

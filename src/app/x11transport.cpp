/*
 * Edits the process environment that Qt reads, leaving any user value but 0 untouched.
 */
#include "app/x11transport.h"

#include <QByteArray>

namespace mnsx {

void chooseX11Transport()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    else if (qgetenv("QT_XCB_NO_MITSHM") == "0")
        qunsetenv("QT_XCB_NO_MITSHM");
}

} // namespace mnsx

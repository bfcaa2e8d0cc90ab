/*
 * Shows a modal message with one OK button, its line breaks made uniform and its icon taken from
 * the style number.
 */
#include "platform/messagebox.h"

#include "platform/text.h"

#include <QMessageBox>

namespace mnsx::platform {

namespace {
QMessageBox::Icon iconFor(int style)
{
    // Icon values share bits (48 is 16 + 32), so the masked field is compared whole: 49 gives 48,
    // Warning.
    switch (style & 0xF0) {
    case MbIconStop:
        return QMessageBox::Critical;
    case MbIconQuestion:
        return QMessageBox::Question;
    case MbIconExclamation:
        return QMessageBox::Warning;
    case MbIconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}
} // namespace

int messageBox(QWidget* owner, const std::string& text, int style, const std::string& title)
{
    QString shown = fromAnsi(text);
    // Pairs go before lone returns, or "\n\r" would become two breaks.
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');

    QMessageBox box(owner);
    box.setWindowTitle(fromAnsi(title));
    box.setText(shown);
    // Otherwise Qt may render text that looks like markup.
    box.setTextFormat(Qt::PlainText);
    box.setIcon(iconFor(style));
    box.setStandardButtons(QMessageBox::Ok);
    // The program's own text, exactly as built, for whoever inspects the box.
    box.setProperty("mnsxText", QByteArray::fromStdString(text));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // Closing the box with Escape gives 1 too.
    return 1;
}

} // namespace mnsx::platform

/*
 * Passes plain text between the program's Windows-1252 strings and Qt's clipboard, converting it
 * in each direction.
 */
#include "platform/clipboard.h"

#include "platform/text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace mnsx::platform::clipboard {

void clear()
{
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

void setText(const std::string& text)
{
    // The clipboard takes ownership of this object in setMimeData(), so it must not be deleted
    // here.
    auto* data = new QMimeData;
    data->setText(fromAnsi(text));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

std::optional<std::string> text()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText())
        return std::nullopt;
    return toAnsi(data->text());
}

} // namespace mnsx::platform::clipboard

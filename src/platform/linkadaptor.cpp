#include "platform/linkadaptor.h"

#include "catalogue/windows1252.h"
#include "platform/linksource.h"

#include <string_view>

namespace mnsx::platform {

LinkAdaptor::LinkAdaptor(const LinkSource& source, QObject* parent)
    : QObject(parent), m_source(source)
{
}

QString LinkAdaptor::toBus(const std::string& bytes)
{
    return QString::fromStdU16String(windows1252ToUtf16(bytes));
}

std::string LinkAdaptor::fromBus(const QString& text)
{
    // QString holds UTF-16 already: read it in place.
    return utf16ToWindows1252(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
}

QString LinkAdaptor::Request(const QString& item)
{
    const LinkSource::Item* found = m_source.findItem(item);
    if (found == nullptr) {
        refuseUnknownItem(item);
        return {};
    }
    return toBus(found->text());
}

void LinkAdaptor::Poke(const QString& item, const QString& text)
{
    const LinkSource::Item* found = m_source.findItem(item);
    if (found == nullptr) {
        refuseUnknownItem(item);
        return;
    }
    found->poke(fromBus(text));
}

void LinkAdaptor::Execute(const QString& command)
{
    Q_UNUSED(command);
    sendErrorReply(QString::fromLatin1(NotSupportedError),
                   QStringLiteral("The topic Convert defines no commands"));
}

void LinkAdaptor::refuseUnknownItem(const QString& item)
{
    sendErrorReply(QString::fromLatin1(UnknownItemError),
                   QStringLiteral("The topic Convert has no item named \"%1\"").arg(item));
}

} // namespace mnsx::platform

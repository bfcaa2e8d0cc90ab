#pragma once

#include "linkclient.h"

#include <QObject>
#include <QString>

namespace mnsx::linkclient {

// An advise link on one item: prints each new text of the item on its own line until
// SIGINT or SIGTERM (status Ok) or until the converter goes away (status NotRunning).
class Advise : public QObject {
    Q_OBJECT
public:
    Advise(LinkClient& client, QString item);

    ExitStatus run();

private slots:
    void changed(const QString& item, const QString& text);

private:
    LinkClient& m_client;
    QString m_item;
};

} // namespace mnsx::linkclient

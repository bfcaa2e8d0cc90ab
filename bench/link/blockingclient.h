#pragma once

#include <QString>
#include <QStringList>

namespace mnsx::bench {

// One method call on the bus. Every call the link and the baseline answer takes strings.
struct MethodCall {
    QString service;
    QString path;
    QString interface;
    QString method;
    QStringList arguments;
};

// What came back: ok unless the call failed or timed out; text is the reply's first
// argument when that is a string.
struct MethodReply {
    bool ok = false;
    bool hasText = false;
    QString text;
};

// A client that makes one blocking call at a time and waits for its reply, the way a
// script or a small program drives the converter. The benchmark times the same calls
// through different client libraries, as their own share of a round trip differs.
class BlockingClient {
public:
    virtual ~BlockingClient() = default;
    virtual const char* name() const = 0;
    virtual MethodReply call(const MethodCall& call) = 0;
};

} // namespace mnsx::bench

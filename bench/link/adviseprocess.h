#pragma once

#include <QProcess>
#include <QString>

#include <optional>

namespace mnsx::bench {

// What an advise client has received so far.
struct AdviseReport {
    int received = 0;
    int others = 0; // signals for other items, which its match rule should keep out
    QString last;
};

// bench_link_advise running beside the benchmark: a second program holding an advise
// link on one item through the given client library ("QtDBus" or "libdbus").
class AdviseProcess {
public:
    AdviseProcess(const QString& program, const QString& busAddress, const QString& library,
                  const QString& item);
    ~AdviseProcess();
    AdviseProcess(const AdviseProcess&) = delete;
    AdviseProcess& operator=(const AdviseProcess&) = delete;

    // Whether its match rule is in force; what it said on stderr if not.
    bool isReady() const { return m_ready; }
    QString error();
    // Asks for its counts; empty when it does not answer.
    std::optional<AdviseReport> report();

private:
    QProcess m_process;
    bool m_ready = false;
};

} // namespace mnsx::bench

// The floor for the start-up benchmark: a bare Qt Widgets window of the converter's
// designed shape (a menu bar of four entries, a 633 x 440 client area with the design's
// 16 push buttons, two lists of 40 entries, an edit box and ten labels) that claims a
// bus name and answers one method. It has no logic of its own: whatever mnsx50 needs
// beyond this is the price of the converter itself, the buttons that a catalogue of
// more than 16 categories adds included.

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

#include <cstdio>

namespace {

class Pinged : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mensurix.Baseline")
public slots:
    Q_SCRIPTABLE QString Ping() { return QStringLiteral("pong"); }
};

void buildWindow(QMainWindow& window)
{
    QMenuBar* bar = window.menuBar();
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    edit->addAction(QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    QMenu* options = bar->addMenu(QStringLiteral("Optio&ns"));
    options->addAction(QStringLiteral("Auto Rounding"))->setCheckable(true);
    options->addAction(QStringLiteral("Never Round"))->setCheckable(true);
    bar->addAction(QStringLiteral("&About"));
    bar->addAction(QStringLiteral("What's &New?"));

    auto* client = new QWidget(&window);
    client->setFixedSize(633, 440);
    window.setCentralWidget(client);

    auto* edit1 = new QLineEdit(QStringLiteral("1"), client);
    edit1->setGeometry(20, 40, 180, 24);
    for (int l = 0; l < 2; ++l) {
        auto* list = new QListWidget(client);
        list->setGeometry(20 + l * 320, 80, 290, 190);
        for (int i = 1; i <= 40; ++i)
            list->addItem(QStringLiteral("Entry %1").arg(i));
    }
    for (int i = 0; i < 10; ++i) {
        auto* label = new QLabel(QStringLiteral("Label %1").arg(i + 1), client);
        label->setGeometry(220 + (i % 5) * 80, 8 + (i / 5) * 30, 76, 24);
    }
    for (int i = 0; i < 16; ++i) {
        auto* button = new QPushButton(QStringLiteral("Button %1").arg(i + 1), client);
        button->setGeometry(8 + (i / 4) * 155, 290 + (i % 4) * 36, 150, 32);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    buildWindow(window);
    window.show();

    QDBusConnection bus = QDBusConnection::sessionBus();
    Pinged pinged;
    if (!bus.registerObject(QStringLiteral("/Baseline"), &pinged,
                            QDBusConnection::ExportScriptableSlots) ||
        !bus.registerService(QStringLiteral("org.mensurix.Baseline"))) {
        std::fprintf(stderr, "bench_baseline: cannot serve on the session bus\n");
        return 1;
    }
    return QApplication::exec();
}

#include "baseline.moc"

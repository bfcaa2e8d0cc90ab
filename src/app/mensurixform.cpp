/*
 * Builds the main window, fills it from the catalogue and ties it to the options file and the
 * D-Bus link. The constructor makes the controls, menus and handlers without reading any file;
 * Form_Load then reads the catalogue and the options, shows the window, makes the first conversion
 * and only then starts the link. A bus has to be given through setLinkBus before Form_Load, or the
 * window runs without a link. Closing goes through Form_Unload, which saves the options and stops
 * the link.
 */
#include "app/mensurixform.h"

#include "app/centring.h"
#include "app/icon.h"
#include "app/mainwindowdesign.h"
#include "app/startuptrace.h"
#include "app/windowview.h"
#include "catalogue/catalogueloader.h"
#include "platform/fonts.h"
#include "platform/text.h"
#include "settings/options.h"
#include "settings/settingslocation.h"

#include <QDBusConnection>
#include <QFontMetrics>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <cmath>
#include <cstdio>

namespace mnsx {

using platform::Label;

// The order of the calls is fixed: the controls take their parent and bold font from the form, and
// the tab order and the handlers reach through pointers that createControls and createMenus fill.
MensurixForm::MensurixForm(std::string appFolder) : m_appFolder(std::move(appFolder))
{
    platform::Form::Design window;
    window.caption = ProgramTitle;
    window.clientWidth = design::ClientWidth;
    window.clientHeight = design::ClientHeight;
    window.font = platform::classicFont(design::WindowFontPoints, true);
    window.menuBar = true;
    window.keyPreview = true;
    m_form = std::make_unique<platform::Form>(window);
    m_form->window()->setWindowIcon(QIcon(QPixmap::fromImage(mensurixIcon())));
    m_form->window()->setObjectName(QStringLiteral("MensurixForm"));

    createControls();
    createMenus();
    setTabOrder();
    bindHandlers();
    // Only made here; startLink starts it, once there is a category for clients to see.
    m_link = std::make_unique<platform::LinkSource>();
    addLinkItems();
}

// Covers a form that goes without Form_Unload, such as one whose catalogue failed to load. After
// an ordinary close this is a second stop. The controls still exist at this point, because members
// are destroyed after the destructor's body.
MensurixForm::~MensurixForm()
{
    if (m_link)
        m_link->stop();
}

void MensurixForm::createControls()
{
    QWidget* client = m_form->client();
    // Makes a label at its design place, in twips, and passes its ownership to the caller.
    auto label = [client](const std::string& caption, const design::TwipsRect& rect) {
        auto made = std::make_unique<Label>(client, caption);
        made->setGeometry(rect);
        return made;
    };
    const QFont unitNameFont = platform::classicFont(design::UnitNameFontPoints, true);

    auto& c = m_controls;
    c.FromLabel = label("", design::FromLabel);
    // The starting amount is set before bindHandlers has run, so it does not set off
    // FromAmt_Change.
    c.FromAmt = std::make_unique<platform::TextBox>(client, "1");
    c.FromAmt->setGeometry(design::FromAmt);
    c.ToLabel = label("", design::ToLabel);
    c.ToAmt = label("", design::ToAmt);
    c.Label2 = label("&From", design::Label2);
    c.From = std::make_unique<platform::ListBox>(client);
    c.From->setGeometry(design::From);
    c.Label1 = label("To", design::Label1);
    c.Too = std::make_unique<platform::ListBox>(client);
    c.Too->setGeometry(design::Too);
    for (Label* unitName : {c.FromLabel.get(), c.ToLabel.get()}) {
        unitName->setFont(unitNameFont);
        unitName->setAlignment(Label::Alignment::Centre);
        unitName->setTextColour(QColor(0, 0, 0));
    }
    c.ToAmt->setAlignment(Label::Alignment::Centre);
    c.ToAmt->setBorder(true);
    // A label cannot take the focus, so the access key in "&From" is passed on to the list below
    // it.
    c.Label2->setMnemonicTarget(c.From->widget());
    c.FromAmt->setAccessibleName("Amount");
    c.From->setAccessibleName("From");
    c.Too->setAccessibleName("To");

    c.CVButton = std::make_unique<platform::ButtonArray>(client);
    const QFont regular = platform::classicFont(design::WindowFontPoints, false);
    // Buttons count from 1 and the design table from 0: button 1 is entry 0, "&Distance", and
    // button 16 is entry 15, "&4 Density". The bound has to agree with the table's size.
    for (int i = 1; i <= 16; ++i) {
        const auto& b = design::CategoryButtons[static_cast<size_t>(i - 1)];
        c.CVButton->add(i, b.caption, {b.left, b.top, b.width, design::CategoryButtonHeight},
                        i == 1 ? m_form->font() : regular);
    }

    // These are real labels, only invisible: their captions hold the values, and bindHandlers
    // gives all but CatLabel a change handler.
    auto hidden = [&label](const design::HiddenLabel& d) {
        auto made = label(d.caption, d.rect);
        made->setVisible(false);
        return made;
    };
    c.Category = hidden(design::Category);
    c.FromUnit = hidden(design::FromUnit);
    c.SetAmt = hidden(design::SetAmt);
    c.ToUnit = hidden(design::ToUnit);
    c.CatLabel = hidden(design::CatLabel);
}

// About and What's New are attached to the bar itself, so they act as commands and open no menu.
// The two rounding items start unticked, and Form_Load sets them from the saved options.
void MensurixForm::createMenus()
{
    QMenuBar* bar = m_form->menuBar();
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("MEdit"));
    m_menus.MCopy =
        std::make_unique<platform::MenuItem>(edit, "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    m_menus.MPaste =
        std::make_unique<platform::MenuItem>(edit, "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    m_menus.MFindUnit = std::make_unique<platform::MenuItem>(edit, "&Find Unit...",
                                                             QKeySequence(Qt::CTRL | Qt::Key_F));
    QMenu* options = bar->addMenu(QStringLiteral("Optio&ns"));
    options->setObjectName(QStringLiteral("MOptions"));
    m_menus.MAutoRounding = std::make_unique<platform::MenuItem>(options, "Auto Rounding");
    m_menus.MNeverRound = std::make_unique<platform::MenuItem>(options, "Never Round");
    m_menus.MAutoRounding->setChecked(false);
    m_menus.MNeverRound->setChecked(false);
    m_menus.About = std::make_unique<platform::MenuItem>(bar, "&About");
    m_menus.WhatsNew = std::make_unique<platform::MenuItem>(bar, "What's &New?");
}

// Runs twice: in the constructor for the designed buttons, and in Form_Load once the catalogue may
// have added more.
void MensurixForm::setTabOrder()
{
    // Labels hold tab places but never take the focus, so the keyboard order is the
    // amount box, the two lists and the category buttons, wrapping to the amount box.
    // A screen reader meets every control in the full tab order.
    auto& c = m_controls;
    QList<QWidget*> reading{c.FromLabel->widget(), c.FromAmt->widget(), c.ToLabel->widget(),
                            c.ToAmt->widget(),     c.Label2->widget(),  c.From->widget(),
                            c.Label1->widget(),    c.Too->widget()};
    // Qt's setTabOrder links one pair at a time, so the chain is built from front to back, each
    // widget becoming the predecessor of the next.
    QWidget* previous = c.FromAmt->widget();
    for (QWidget* next : {c.From->widget(), c.Too->widget()}) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
    // Indexes may have gaps. A missing one is passed over and its neighbours are linked: without
    // 17, button 16 leads to 18.
    for (int i = 1; i <= c.CVButton->highestIndex(); ++i) {
        if (!c.CVButton->exists(i))
            continue;
        QWidget::setTabOrder(previous, (*c.CVButton)[i].widget());
        previous = (*c.CVButton)[i].widget();
        reading.append(previous);
    }
    m_form->setReadingOrder(reading);
}

// Each handler captures this, so the form has to stay at one address for as long as its controls
// can call back. Binding comes before Form_Load, so captions set while loading already reach the
// handlers.
void MensurixForm::bindHandlers()
{
    auto& c = m_controls;
    m_form->resizeHandler = [this] { Form_Resize(); };
    m_form->unloadHandler = [this] { Form_Unload(); };
    m_form->keyDownHandler = [this](int key, int shift) { Form_KeyDown(key, shift); };
    c.CVButton->clickHandler = [this](int index) { CVButton_Click(index); };
    c.From->clickHandler = [this] { From_Click(); };
    c.Too->clickHandler = [this] { Too_Click(); };
    c.FromAmt->changeHandler = [this] { FromAmt_Change(); };
    c.FromAmt->gotFocusHandler = [this] { FromAmt_GotFocus(); };
    c.Category->changeHandler = [this] { Category_Change(); };
    c.FromUnit->changeHandler = [this] { FromUnit_Change(); };
    c.ToUnit->changeHandler = [this] { ToUnit_Change(); };
    c.SetAmt->changeHandler = [this] { SetAmt_Change(); };
    m_menus.MCopy->clickHandler = [this] { MCopy_Click(); };
    m_menus.MPaste->clickHandler = [this] { MPaste_Click(); };
    m_menus.MFindUnit->clickHandler = [this] { MFindUnit_Click(); };
    m_menus.MAutoRounding->clickHandler = [this] { MAutoRounding_Click(); };
    m_menus.MNeverRound->clickHandler = [this] { MNeverRound_Click(); };
    m_menus.About->clickHandler = [this] { About_Click(); };
    m_menus.WhatsNew->clickHandler = [this] { WhatsNew_Click(); };
}

// Returns false only when the catalogue cannot be loaded, with the reason in m_fatalError and the
// window not yet shown. A failed link or unread options do not stop the start.
bool MensurixForm::Form_Load()
{
    LineBreak = std::string{'\n', '\r'};
    centreOnScreen(*m_form);

    // Lends the loader its placing callbacks and is asked for the right edge afterwards, so it has
    // to outlive the load and be read after it.
    ButtonColumns columns(*this);
    // The file name is joined on without a separator, so the folder's text has to end in one.
    const LoadStatus loaded =
        loadCatalogue(m_appFolder + "MNSX.DAT", m_catalogue, columns.placing());
    if (!loaded.ok) {
        m_fatalError = loaded.message;
        return false;
    }
    // Done before the window is shown, so that it appears at its final width.
    holdCategoryButtons(columns.rightEdge());
    setTabOrder(); // buttons made while loading join the keyboard order
    startupTrace("catalogue loaded");

    // The flag is up only during this write, so that a handler running inside setCaption can tell
    // the program's own change from a client's.
    LinkEcho = true;
    m_controls.SetAmt->setCaption("1");
    LinkEcho = false;

    // From here on a step that fails is skipped and loading goes on.
    const RoundingOptions options = loadOptions(optionsReadPath(m_appFolder));
    // The ticks are set before the first conversion below, so that it already follows the saved
    // options.
    m_menus.MAutoRounding->setChecked(options.autoRounding);
    m_menus.MNeverRound->setChecked(options.neverRound);

    // Set up before show, or the first paint could be missed.
    traceFirstPaint(*m_form->window(), "main window exposed", "main window painted");
    m_form->show();
    m_controls.FromAmt->setFocus();
    startupTrace("main window shown");
    // Called directly, as if the first category button had been clicked, so the window opens with
    // a category chosen.
    CVButton_Click(1);
    startupTrace("first conversion");
    FromAmt_GotFocus();
    // Served from here on, so that no client reaches a half-selected category.
    startLink();
    return true;
}

// The window only ever grows. The designed buttons end at 3240 + 1575 = 4815 twips, well within
// the width of 9495, so it is the columns added from the catalogue that can need more.
void MensurixForm::holdCategoryButtons(int buttonsRightEdge)
{
    // The design's width holds the standard catalogue's buttons in the design's fonts.
    // A wider face (a machine with DejaVu alone) pushes the last columns past the edge,
    // where the mouse cannot reach them: the window then grows to hold them, with the
    // margin the design leaves on either side, and is centred again at its new width.
    const int needed = buttonsRightEdge + ButtonColumns::FirstLeft;
    if (needed <= design::ClientWidth)
        return;
    // The width comes first, as centring works from the window's current size.
    m_form->setClientWidth(needed);
    centreOnScreen(*m_form);
}

// Runs on restoring as well as on minimizing, which brings the full title back.
void MensurixForm::Form_Resize()
{
    m_form->setCaption(m_form->windowState() == platform::WindowState::Minimized ? "Mensurix"
                                                                                 : ProgramTitle);
}

void MensurixForm::Form_Unload()
{
    // The place is worked out anew, as when the options were read; a failed write is
    // simply not saved, and only a place refused as not the user's own is worth a word.
    std::string refusal;
    if (!saveOptionsAtClose(m_appFolder, roundingOptions(), refusal) && !refusal.empty())
        std::fprintf(stderr, "mnsx50: the options are not saved: %s\n", refusal.c_str());
    if (m_link)
        m_link->stop();
}

// Keeps a copy, which refers to the same connection. It is held by pointer because QDBusConnection
// has no empty state: a null pointer stands for no bus.
void MensurixForm::setLinkBus(const QDBusConnection& bus)
{
    m_bus = std::make_unique<QDBusConnection>(bus);
}

void MensurixForm::startLink()
{
    // Silent, because main reports a missing session bus itself.
    if (!m_bus)
        return;
    if (!m_link->start(*m_bus))
        std::fprintf(stderr, "mnsx50: running without a link: %s\n",
                     qPrintable(m_link->errorString()));
}

// The menu ticks are the only place this class reads the options from, so what is saved at closing
// is what the user sees ticked. Both values are plain booleans, so swapping them would still
// compile.
RoundingOptions MensurixForm::roundingOptions() const
{
    return {m_menus.MAutoRounding->isChecked(), m_menus.MNeverRound->isChecked()};
}

WindowView MensurixForm::view() const
{
    return WindowView(*this);
}

// Not const, unlike view: a const form can give out a view but no actions.
WindowActions MensurixForm::act()
{
    return WindowActions(*this);
}

// Needs button 1 as its pattern, which createControls has made by then.
void MensurixForm::createButton(int index)
{
    m_controls.CVButton->createCopyOfFirst(index);
}

void MensurixForm::setButtonCaption(int index, const std::string& caption)
{
    (*m_controls.CVButton)[index].setCaption(caption);
}

// Gives the width in twips, measured in the window's bold font. Rounding comes after the scaling,
// so that parts of a pixel count: 61.4 pixels at, say, 15 twips each give 921, where rounding
// first would give 915.
int MensurixForm::measureText(const std::string& text)
{
    const QFontMetricsF metrics(m_form->font());
    return static_cast<int>(
        std::lround(metrics.horizontalAdvance(platform::fromAnsi(text)) * platform::TwipsPerPixel));
}

// Takes twips and replaces the place and width only; the height is read back from the button, so a
// copy keeps the one it was made with.
void MensurixForm::placeButton(int index, int left, int top, int width)
{
    auto& button = (*m_controls.CVButton)[index];
    button.setGeometry({left, top, width, button.geometry().height});
}

} // namespace mnsx

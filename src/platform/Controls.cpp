#include "platform/Controls.h"

#include <QFontDatabase>
#include <QStyle>

#include "platform/Dialogs.h"
#include "platform/Encoding.h"

namespace platform {

QString StripAccelerator(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

namespace {

// Where "MS Sans Serif" is missing, a narrow sans serif keeps the captions
// inside their controls better than the system's default face; the other
// named faces are substituted by fontconfig (Liberation fonts).
void InstallFontSubstitutes() {
    static const bool installed = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
        return true;
    }();
    (void)installed;
}

}  // namespace

QFont PixelFont(const QString& family, int pixels, bool bold, bool italic) {
    InstallFontSubstitutes();
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFont PointFont(const QString& family, int points, bool bold, bool italic) {
    InstallFontSubstitutes();
    QFont f(family);
    f.setPointSize(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    p.setColor(QPalette::Text, colour);
    widget->setPalette(p);
}

void Place(QWidget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
}

// ---- Memo

namespace {

// Characters of the longest word that wraps at word boundaries: about the
// width of the narrower output panes in their 16-pixel monospace font.
constexpr std::size_t kLongestWord = 28;

// The pane shows CR LF, a lone CR and a lone LF each as one line break.
QString DisplayText(lettrix::TextView text) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    const QString all = ToQString(text);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all[i];
        if (c == u'\r') {
            out += u'\n';
            if (i + 1 < all.size() && all[i + 1] == u'\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!writing_) edited_ = true;
    });
}

lettrix::Text Memo::text() const {
    if (!edited_) return stored_;
    // The raw text keeps no-break spaces; its line breaks are paragraph
    // separators.
    QString plain = document()->toRawText();
    plain.replace(QChar(0x2029), u'\n').replace(QChar(0x2028), u'\n');
    lettrix::Text out;
    out.reserve(static_cast<std::size_t>(plain.size()) + 64);
    for (char c : FromQString(plain)) {
        if (c == '\n') out += "\r\n";
        else out.push_back(c);
    }
    return out;
}

void Memo::setText(lettrix::TextView text) {
    stored_.clear();
    stored_.reserve(text.size());
    for (char c : text)
        if (c != '\0') stored_.push_back(c);
    // Qt's layout of very long paragraphs is slow and erratic when it may
    // fall back from word boundaries to breaking anywhere. A text whose
    // words all fit a line wraps at word boundaries only; a text with a
    // longer run (a cleaned text, a listing of digits) wraps anywhere, which
    // is where such a run breaks in either mode.
    std::size_t run = 0;
    std::size_t longestRun = 0;
    for (char c : stored_) {
        run = (c == ' ' || c == '\r' || c == '\n') ? 0 : run + 1;
        if (run > longestRun) longestRun = run;
    }
    setWordWrapMode(longestRun > kLongestWord ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
    writing_ = true;
    setPlainText(DisplayText(stored_));
    writing_ = false;
    edited_ = false;
}

void Memo::setLines(const std::vector<lettrix::Text>& lines) {
    lettrix::Text all;
    for (const auto& line : lines) all += line + "\r\n";
    setText(all);
}

void Memo::clear() { setText({}); }

// ---- Edit

Edit::Edit(QWidget* parent) : QLineEdit(parent) {}

lettrix::Text Edit::text() const { return FromQString(QLineEdit::text()); }

void Edit::setText(lettrix::TextView text) { QLineEdit::setText(ToQString(text)); }

// ---- Labels

Label::Label(QWidget* parent) : QLabel(parent) {}

void Label::setCaption(const QString& caption) {
    setText(caption);
    setAccessibleName(caption);
    adjustSize();
}

StaticText::StaticText(QWidget* parent) : QLabel(parent) {}

void StaticText::setCaption(const QString& caption) {
    setText(caption);
    setAccessibleName(caption);
}

// ---- Buttons

Button::Button(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }

void Button::setCaption(const QString& caption) {
    setText(caption);
    setAccessibleName(StripAccelerator(caption));
}

void Button::onClick(std::function<void()> handler) {
    connect(this, &QPushButton::clicked, this, [handler = std::move(handler)] { RunGuarded(handler); });
}

BitBtn::BitBtn(QWidget* parent, Kind kind) : Button(parent), kind_(kind) {
    QStyle::StandardPixmap glyph = QStyle::SP_DialogApplyButton;
    switch (kind) {
        case Kind::All: glyph = QStyle::SP_DialogApplyButton; break;
        case Kind::Yes: glyph = QStyle::SP_DialogYesButton; break;
        case Kind::Abort: glyph = QStyle::SP_DialogCancelButton; break;
        case Kind::Retry:
            glyph = QStyle::SP_BrowserReload;
            setCaption(QStringLiteral("&Wiederholen"));
            break;
        case Kind::Close:
            glyph = QStyle::SP_DialogCloseButton;
            setCaption(QStringLiteral("S&chlie\u00DFen"));
            connect(this, &QPushButton::clicked, this, [this] { window()->close(); });
            break;
    }
    setIcon(style()->standardIcon(glyph));
    if (kind == Kind::Yes) setDefault(true);
}

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {}

void CheckBox::setCaption(const QString& caption) {
    setText(caption);
    setAccessibleName(StripAccelerator(caption));
}

GroupBox::GroupBox(QWidget* parent) : QGroupBox(parent) {}

void GroupBox::setCaption(const QString& caption) {
    setTitle(caption);
    setAccessibleName(StripAccelerator(caption));
}

// ---- Radio group

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent) { group_.setExclusive(true); }

void RadioGroup::setCaption(const QString& caption) {
    setTitle(caption);
    setAccessibleName(StripAccelerator(caption));
}

void RadioGroup::setItems(const QStringList& items) {
    // One column: the items share the height below the caption evenly.
    const int top = 16;
    const int step = items.isEmpty() ? 0 : (height() - top - 4) / static_cast<int>(items.size());
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items[i], this);
        item->setObjectName(objectName() + QStringLiteral("_Item%1").arg(i));
        item->setAccessibleName(StripAccelerator(items[i]));
        item->setGeometry(8, top + step * i, width() - 16, step);
        group_.addButton(item, i);
        items_.push_back(item);
    }
}

int RadioGroup::itemIndex() const { return group_.checkedId(); }

void RadioGroup::setItemIndex(int index) {
    if (index >= 0 && index < count()) items_[static_cast<std::size_t>(index)]->setChecked(true);
}

QRadioButton* RadioGroup::item(int index) const { return items_.at(static_cast<std::size_t>(index)); }

// ---- Status bar

StatusBar::StatusBar(QWidget* parent) : QFrame(parent) {}

void StatusBar::setPanels(const std::vector<int>& widths) {
    int left = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(objectName() + QStringLiteral("_Panel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setGeometry(left, 0, widths[i], height());
        left += widths[i];
        panels_.push_back(panel);
    }
}

void StatusBar::setPanelText(int index, const QString& text) {
    QLabel* panel = panels_.at(static_cast<std::size_t>(index));
    panel->setText(text);
    panel->setAccessibleName(text);
}

QString StatusBar::panelText(int index) const { return panels_.at(static_cast<std::size_t>(index))->text(); }

// ---- Application

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("lettrix"));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace platform

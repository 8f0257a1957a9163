// The built-in theme's pictures: every SVG of the resources draws at 24 and
// 48 px as a line picture (not a filled square), every icon name of the
// names header has its own picture, the states a button asks for follow the
// inks, and a tool button paints the state it is in.
// With KIVO_ICON_SHEET=<file.png> the first test also writes a contact sheet
// of every icon in every state, on a dark and on a light ground.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>

#include "platform/widget_toolkit/kivo_theme_icon.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

const QString kFolder = QStringLiteral(":/kivo_theme/icons/");
// These four are matched exactly against drawn pixels, so they have to equal the light inks the
// theme writes for normal, hover, checked and disabled. The recolour cases further down list the
// same values.
const QColor kLight(QStringLiteral("#e6e8ed"));
const QColor kLightHover(QStringLiteral("#ffffff"));
const QColor kLightChecked(QStringLiteral("#5b8fff"));
const QColor kLightDisabled(QStringLiteral("#8c909b"));

// Share of pixels at least partly covered, and of fully opaque ones.
struct Coverage {
    // Both are fractions from 0 to 1 of the image's pixel count, and opaque pixels are counted in
    // covered as well.
    double covered = 0;
    double opaque = 0;
};

Coverage coverageOf(const QImage& image) {
    // One known format without premultiplied colour, so pixel() can be read alike for whatever
    // image comes in.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int covered = 0;
    int opaque = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const int alpha = qAlpha(argb.pixel(x, y));
            // A comparison adds 1 or 0, so these lines count without a branch.
            covered += alpha > 0;
            opaque += alpha == 255;
        }
    }
    // Held as a double so that the divisions are not integer ones: 144 covered pixels of 24 × 24
    // give 0.25. An image without pixels gives 0 / 0, a NaN, which fails every greater or less
    // comparison made with it.
    const double all = argb.width() * argb.height();
    return {covered / all, opaque / all};
}

// Pixels of exactly `colour` (with full coverage).
int pixelsOf(const QImage& image, const QColor& colour) {
    // The comparison includes alpha, so half-covered edge pixels of a line do not count, only
    // those inside it.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x)
            count += argb.pixel(x, y) == colour.rgba();
    }
    return count;
}

// Fits the picture into a square without distorting it: 56 × 34 at size 48 becomes 48 × 29. A
// narrower picture is centred sideways; vertically it starts at the top. Position does not matter
// to the coverage counted from it.
QImage drawn(QSvgRenderer& renderer, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, which would otherwise be counted as drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSize fitted = renderer.defaultSize();
    fitted.scale(size, size, Qt::KeepAspectRatio);
    renderer.render(&painter, QRectF(QPointF((size - fitted.width()) / 2.0, 0), fitted));
    return image;
}

QStringList iconFiles() {
    return QDir(kFolder).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
}

// Every icon of the theme in its six pictures, 2x, on a dark and a light ground.
void writeContactSheet(const QString& path) {
    KivoThemer* theme = KivoThemer::instance();
    QStringList names;
    for (const QString& file : iconFiles()) {
        // A ".checked.svg" file is not listed as an icon of its own, as the checked columns
        // already show that state. For the others, cutting the four characters of ".svg" leaves
        // the name the theme is asked for.
        if (!file.endsWith(QLatin1String(".checked.svg")))
            names << file.chopped(4);
    }
    constexpr int kCell = 72;
    constexpr int kLabel = 260;
    const int columns = 6;
    QImage sheet(kLabel + 2 * columns * kCell, names.size() * kCell, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    for (int row = 0; row < names.size(); ++row) {
        const QIcon icon = theme->icon(names[row]);
        // This icon gives its hover picture in Normal mode, so the hover columns need no Active
        // mode.
        const QIcon hovered = theme->icon(names[row], true);
        const QPixmap normal = theme->truncateIcon(names[row]);
        // Pixmap sizes are in device pixels; dividing by the ratio gives the size the icon was
        // designed at.
        QSize size = normal.size() / normal.devicePixelRatio();
        // Shows the icon at twice its size but within 64 pixels: 16 × 16 becomes 32 × 32, while 56
        // × 34 would exceed the limit and becomes 64 × 38.
        size.scale(QSize(kCell - 8, kCell - 8).boundedTo(size * 2), Qt::KeepAspectRatio);
        painter.setPen(Qt::black);
        painter.drawText(QRect(4, row * kCell, kLabel - 8, kCell), Qt::AlignVCenter, names[row]);
        struct Shown {
            const QIcon* icon;
            QIcon::Mode mode;
            QIcon::State state;
        };
        // Normal, hover, checked, checked hover, disabled and checked disabled, in column order.
        // Their number has to match the columns constant, which is used to index this array.
        const Shown shown[] = {{&icon, QIcon::Normal, QIcon::Off},   {&hovered, QIcon::Normal, QIcon::Off},
                               {&icon, QIcon::Normal, QIcon::On},    {&hovered, QIcon::Normal, QIcon::On},
                               {&icon, QIcon::Disabled, QIcon::Off}, {&icon, QIcon::Disabled, QIcon::On}};
        for (int ground = 0; ground < 2; ++ground) {
            for (int column = 0; column < columns; ++column) {
                // The second ground continues to the right of the first: its first cell starts at
                // 260 + 6 × 72 = 692.
                const QRect cell(kLabel + (ground * columns + column) * kCell, row * kCell, kCell,
                                 kCell);
                painter.fillRect(cell, ground == 0 ? QColor(0x242424) : QColor(0xf5f6f8));
                QRect target(QPoint(), size);
                target.moveCenter(cell.center());
                const Shown& s = shown[column];
                painter.drawPixmap(target, s.icon->pixmap(normal.size(), s.mode, s.state));
            }
        }
    }
    // Ends painting before the image is saved, as the painter would otherwise still be active on
    // it.
    painter.end();
    sheet.save(path);
}

TEST(ThemeIconsTest, EverySvgDrawsALinePictureAtTwoSizes) {
    const QStringList files = iconFiles();
    // There may be more files than names, since checked variants have files of their own.
    EXPECT_GE(files.size(), static_cast<int>(std::size(Theme::Icon::kAllIcons)));
    for (const QString& file : files) {
        QSvgRenderer renderer(kFolder + file);
        // Stops at a file that does not parse, because its size and coverage would say nothing.
        ASSERT_TRUE(renderer.isValid()) << file.toStdString();
        EXPECT_FALSE(renderer.defaultSize().isEmpty()) << file.toStdString();
        for (int size : {24, 48}) {
            const Coverage coverage = coverageOf(drawn(renderer, size));
            // At 24 px, 1 % of 576 pixels means at least 6 touched ones, which catches an empty or
            // invisible drawing. The upper limit of 85 % allows at most 489 opaque ones.
            EXPECT_GT(coverage.covered, 0.01) << file.toStdString() << " at " << size;
            // A picture, not a filled block.
            EXPECT_LT(coverage.opaque, 0.85) << file.toStdString() << " at " << size;
        }
    }
    // An unset variable reads as empty, so a usual run writes no file.
    const QByteArray sheet = qgetenv("KIVO_ICON_SHEET");
    if (!sheet.isEmpty())
        writeContactSheet(QString::fromLocal8Bit(sheet));
}

TEST(ThemeIconsTest, EveryNameOfTheHeaderHasItsOwnPicture) {
    // Reads the header as text, because C++ offers no way to list the constants of a namespace.
    // The macro has to name a readable path when the test runs.
    QFile header(QStringLiteral(KIVO_THEME_NAMES_HEADER));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(header.readAll());
    // Both marker lines are searched literally, including the two blanks before the closing
    // comment. Changing either in the header stops the test at the check below.
    const int begin = text.indexOf(QLatin1String("namespace Icon {"));
    const int end = text.indexOf(QLatin1String("}  // namespace Icon"));
    ASSERT_TRUE(begin >= 0 && end > begin);
    // Captures the quoted value, so a line like constexpr char kSample[] = "sample"; yields
    // sample. The \s* lets the value stand on the next line. Values with characters other than
    // letters, digits and underscores are not matched.
    const QRegularExpression constant(QStringLiteral("constexpr char k\\w+\\[\\] =\\s*\"(\\w+)\";"));
    QSet<QString> declared;
    for (auto it = constant.globalMatch(text.mid(begin, end - begin)); it.hasNext();)
        declared.insert(it.next().captured(1));
    // Guards against an expression that has stopped matching: a nearly empty set would let the
    // loop over the names pass without checking much.
    ASSERT_GT(declared.size(), 40);

    QSet<QString> listed;
    for (const char* name : Theme::Icon::kAllIcons)
        listed.insert(QString::fromLatin1(name));
    // Both sides are sets, so this finds a name missing on either side but not one listed twice.
    EXPECT_EQ(listed, declared) << "kAllIcons and the constants differ";

    KivoThemer* theme = KivoThemer::instance();
    EXPECT_TRUE(theme->placeholderNames().isEmpty())
        << theme->placeholderNames().join(' ').toStdString();
    for (const QString& name : declared) {
        EXPECT_TRUE(QFile::exists(kFolder + name + ".svg")) << name.toStdString();
        EXPECT_FALSE(theme->truncateIcon(name).isNull()) << name.toStdString();
    }
    // The signal pictures are also asked for through a table of their own, which has to resolve
    // the same names.
    const KivoIconTable* signal = theme->queryIconTable(Theme::IconTable::kSignal);
    ASSERT_NE(signal, nullptr);
    for (const char* name : {Theme::Icon::kSignalBest, Theme::Icon::kSignalGood,
                             Theme::Icon::kSignalAverage, Theme::Icon::kSignalBad})
        EXPECT_FALSE(signal->truncateIcon(name).isNull()) << name;

    // Sizes the screens place the pictures at.
    struct Case {
        const char* name;
        QSize size;
    };
    for (const Case& c : {Case{Theme::Icon::kRecord, {16, 16}},
                          Case{Theme::Icon::kSeatMicWave, {12, 12}},
                          Case{Theme::Icon::kPureVideoModeMicNameWave, {16, 16}},
                          Case{Theme::Icon::kPureVideoModeMicWave, {24, 24}},
                          Case{Theme::Icon::kDeviceErrorIcon, {12, 12}},
                          Case{Theme::Icon::kSeatingVideoTeacherDefault, {48, 48}},
                          Case{Theme::Icon::kLoadingAnimationSprite, {768, 864}},
                          Case{"microphone_icon", {56, 34}}}) {
        // Starts empty so that a lookup which leaves it untouched fails the size check.
        QSize size;
        bool scalable = true;
        EXPECT_TRUE(theme->queryIconInfo(c.name, size, scalable)) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
    }
}

TEST(ThemeIconsTest, InksBecomeEachStatesColourAndAccentsStay) {
    struct Case {
        QIcon::Mode mode;
        const char* light;
        const char* dark;
    };
    // Holds a light ink, a dark ink, a grey that only the normal state keeps, and a red accent
    // that no state may change.
    const QByteArray svg = "<path stroke=\"#e6e8ed\"/><path stroke=\"#4d4d4d\"/>"
                           "<path stroke=\"#8c8f99\"/><path fill=\"#f5483b\"/>";
    for (const Case& c : {Case{QIcon::Normal, "#e6e8ed", "#4d4d4d"},
                          Case{QIcon::Active, "#ffffff", "#040404"},
                          Case{QIcon::Selected, "#5b8fff", "#1942e8"},
                          Case{QIcon::Disabled, "#8c909b", "#b2b2b2"}}) {
        const QByteArray coloured = kivo_theme_icon::recolour(svg, c.mode);
        EXPECT_TRUE(coloured.contains(c.light)) << c.mode;
        EXPECT_TRUE(coloured.contains(c.dark)) << c.mode;
        // The grey has to be present in normal mode and gone in the other three. It differs from
        // the disabled light ink #8c909b, so the two cannot be mistaken for each other in the
        // search.
        EXPECT_EQ(coloured.contains("#8c8f99"), c.mode == QIcon::Normal) << c.mode;
        EXPECT_TRUE(coloured.contains("#f5483b")) << c.mode;
    }

    KivoThemer* theme = KivoThemer::instance();
    const QImage zoom = theme->truncateIcon(Theme::Icon::kZoomIn).toImage();
    // Any pixel of the exact colour is enough, as thin lines consist largely of blended edges.
    EXPECT_GT(pixelsOf(zoom, kLight), 0);
    EXPECT_GT(pixelsOf(theme->truncateIcon(Theme::Icon::kZoomIn, QIcon::Active).toImage(), kLightHover), 0);
    EXPECT_GT(pixelsOf(theme->truncateIcon(Theme::Icon::kZoomIn, QIcon::Selected).toImage(), kLightChecked), 0);
    EXPECT_GT(pixelsOf(theme->truncateIcon(Theme::Icon::kZoomIn, QIcon::Disabled).toImage(), kLightDisabled), 0);
    // The record mark is red in every state.
    const QImage record = theme->truncateIcon(Theme::Icon::kRecord).toImage();
    for (QIcon::Mode mode : {QIcon::Active, QIcon::Selected, QIcon::Disabled})
        EXPECT_EQ(theme->truncateIcon(Theme::Icon::kRecord, mode).toImage(), record) << mode;

    // A device's slash: shown while a microphone or camera is off (unchecked)
    // and while the speaker is muted (checked).
    for (const char* name : {"microphone_icon", "camera_icon", Theme::Icon::kSeatMic,
                             Theme::Icon::kPureVideoModeCamera, Theme::Icon::kSeatMicWave}) {
        // The slash adds ink, so the state that has it covers a larger share of the picture. For
        // these devices that is the unchecked one; the speaker below works the other way round.
        const double off = coverageOf(theme->truncateIcon(name).toImage()).covered;
        const double on = coverageOf(theme->truncateIcon(name, QIcon::Selected).toImage()).covered;
        EXPECT_GT(off, on) << name;
    }
    const double speaking = coverageOf(theme->truncateIcon("speaker_icon").toImage()).covered;
    const double muted =
        coverageOf(theme->truncateIcon("speaker_icon", QIcon::Selected).toImage()).covered;
    EXPECT_GT(muted, speaking);
}

TEST(ThemeIconsTest, AnIconHoldsEveryModeAndCheckStateAtTheScreensRatio) {
    const QString path = kFolder + "microphone_icon.svg";
    // A ratio of 1 makes picture pixels equal to the icon's own size, so the 56 × 34 requests
    // below need no scaling.
    const KivoThemeIcon states = KivoThemeIcon::fromSvg(path, 1.0);
    ASSERT_FALSE(states.isNull());
    const QPixmap pictures[] = {states.normal,  states.hover,        states.disabled,
                                states.checked, states.checkedHover, states.checkedDisabled};
    // Each picture is compared with all six, itself included, so exactly one match means that it
    // is unique.
    for (const QPixmap& a : pictures) {
        int same = 0;
        for (const QPixmap& b : pictures)
            same += a.toImage() == b.toImage();
        EXPECT_EQ(same, 1) << "two states share a picture";
    }
    struct Case {
        QIcon::Mode mode;
        QIcon::State state;
        const QPixmap* expected;
        // What the icon built with hovering on returns. It differs from the plain one only in
        // Normal mode, where the hover picture takes the normal one's place; disabled and selected
        // look the same in both.
        const QPixmap* hovered;
    };
    const QIcon icon = states.icon();
    const QIcon hover = states.icon(true);
    for (const Case& c : {Case{QIcon::Normal, QIcon::Off, &states.normal, &states.hover},
                          Case{QIcon::Active, QIcon::Off, &states.hover, &states.hover},
                          Case{QIcon::Disabled, QIcon::Off, &states.disabled, &states.disabled},
                          Case{QIcon::Normal, QIcon::On, &states.checked, &states.checkedHover},
                          Case{QIcon::Active, QIcon::On, &states.checkedHover, &states.checkedHover},
                          Case{QIcon::Disabled, QIcon::On, &states.checkedDisabled,
                               &states.checkedDisabled},
                          Case{QIcon::Selected, QIcon::Off, &states.checked, &states.checked},
                          Case{QIcon::Selected, QIcon::On, &states.checked, &states.checked}}) {
        // Selected gives the checked picture whether the state is On or Off, so views that mark a
        // selection and buttons that are checked look alike.
        EXPECT_EQ(icon.pixmap(QSize(56, 34), c.mode, c.state).toImage(), c.expected->toImage())
            << c.mode << " " << c.state;
        EXPECT_EQ(hover.pixmap(QSize(56, 34), c.mode, c.state).toImage(), c.hovered->toImage())
            << c.mode << " " << c.state;
    }

    // HiDPI: drawn at the ratio, sized in device-independent pixels; a
    // ratio of 0 (no screen) draws at 1.
    for (qreal ratio : {2.0, 0.0}) {
        const QPixmap drawn = KivoThemeIcon::fromSvg(path, ratio).normal;
        const qreal expected = ratio > 0 ? ratio : 1.0;
        // At ratio 2 the pixmap is 112 × 68 pixels, but still takes up 56 × 34 on the screen
        // because it carries the ratio.
        EXPECT_EQ(drawn.size(), QSize(56, 34) * expected) << ratio;
        EXPECT_EQ(drawn.devicePixelRatio(), expected) << ratio;
    }
    // Bad data and a missing file both end in a null result, which callers can test for.
    EXPECT_TRUE(kivo_theme_icon::render("not a picture", 1.0).isNull());
    EXPECT_TRUE(KivoThemeIcon::fromSvg(kFolder + "no_such_icon.svg", 1.0).isNull());
}

TEST(ThemeIconsTest, ToolButtonPaintsTheStateItIsIn) {
    KivoToolButton button(QStringLiteral("tool"));
    // A plain black ground without a border keeps the style from painting pixels in one of the
    // four counted colours.
    button.setStyleSheet(QStringLiteral("KivoToolButton { background: #000000; border: none; }"));
    // setChecked() has no effect on a button that is not checkable.
    button.setCheckable(true);
    button.setIconName(QStringLiteral("member_icon"));
    button.resize(64, 40);
    struct Seen {
        int light;
        int hover;
        int checked;
        int disabled;
    };
    // Grabs the button afresh on each call, so the counts show the state it is in at that moment.
    const auto look = [&] {
        const QImage image = button.grab().toImage();
        return Seen{pixelsOf(image, kLight), pixelsOf(image, kLightHover),
                    pixelsOf(image, kLightChecked), pixelsOf(image, kLightDisabled)};
    };
    Seen seen = look();
    EXPECT_GT(seen.light, 0);
    // Counts cannot be negative, so a sum of zero means that each of them is zero.
    EXPECT_EQ(seen.hover + seen.checked + seen.disabled, 0);

    QEvent enter(QEvent::Enter);
    // Hovering is simulated by sending the event, so the result does not depend on where the real
    // pointer is.
    QCoreApplication::sendEvent(&button, &enter);
    seen = look();
    EXPECT_GT(seen.hover, 0);
    EXPECT_EQ(seen.light + seen.checked, 0);
    QEvent leave(QEvent::Leave);
    // Ends the hover first, so that the checked look below is tested by itself.
    QCoreApplication::sendEvent(&button, &leave);

    button.setChecked(true);
    seen = look();
    EXPECT_GT(seen.checked, 0);
    EXPECT_EQ(seen.light + seen.hover, 0);

    // The button is still checked here, so being disabled has to win over the checked colour.
    button.setEnabled(false);
    seen = look();
    EXPECT_GT(seen.disabled, 0);
    EXPECT_EQ(seen.light + seen.checked, 0);

    // A picture set by hand shows as it is, whatever the state.
    button.setEnabled(true);
    QPixmap square(16, 16);
    square.fill(Qt::red);
    button.setNormalIcon(square);
    // The button is enabled and still checked, yet the red is unchanged. The square has 256
    // pixels; asking for more than 100 leaves room for the button drawing it smaller.
    EXPECT_GT(pixelsOf(button.grab().toImage(), Qt::red), 100);
}

}  // namespace

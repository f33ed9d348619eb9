/*
 * Tests for TSkinData, which reads a list of skins from a folder and expects each skin's style
 * sheet and palette to reach the whole application. The fixture writes a skins.lst naming two
 * skins, each with a .qss sheet and a .pal palette, records the application's plain sheet and
 * palette, and points TSkinData at that folder. TearDown clears the skin and points it back at the
 * resource folder. The tests cover list order, windows opened before and after a skin, exact
 * restoration on clear, inherited fonts, ignored indices, broken skins that raise EInOutError
 * without changing the look, and the plain palette's highlight contrast.
 */
#include "Exceptions.h"
#include "SkinData.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// ASSERT_TRUE in a void helper only returns from this helper, so a failed open marks the test
// failed but SetUp carries on with the next file.
void WriteFile(const QString &path, const QByteArray &text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
}

// Two small skins of the test's own in a folder of its own.
class SkinDataTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    Folder = FDir.path();
    // The list has a blank line and extra spaces around the second entry, and StoredSkinNames is
    // expected to skip and trim them. That gives CSS_Red at index 0 and CSS_Green at index 1,
    // whose second words match the base names of the files written below.
    WriteFile(Folder + "/skins.lst", "CSS_Red red\n\n  CSS_Green   green  \n");
    WriteFile(Folder + "/red.qss", "QPushButton { background: #ff0000; border: none; }\n");
    // Red's palette has a comment line and a group-prefixed entry. Green's sets only Window and
    // Button.
    WriteFile(Folder + "/red.pal", "# red\nWindow=#200000\nButton=#400000\nWindowText=#ffe0e0\n"
                                   "Disabled.WindowText=#806060\n");
    WriteFile(Folder + "/green.qss", "QPushButton { background: #00ff00; border: none; }\n");
    WriteFile(Folder + "/green.pal", "Window=#002000\nButton=#004000\n");
    // SD is a member, so it is built before SetUp runs. The last test shows that building a
    // TSkinData can already adjust the application palette's highlight, so this is the plain
    // palette after that step.
    PlainSheet = qApp->styleSheet();
    PlainPalette = QApplication::palette();
    TSkinData::SetSkinFolder(Folder);
  }
  void TearDown() override {
    // Clearing first lets the next test start from the plain look. FDir removes the temporary
    // folder when the fixture is destroyed.
    SD.ClearSkin();
    TSkinData::SetSkinFolder(QStringLiteral(":/skins"));
  }

  // A window with one button, shown offscreen.
  static std::unique_ptr<QWidget> NewWindow() {
    // The window owns the layout and the button, so the unique_ptr deletes both. processEvents
    // lets showing and polishing happen before any grab.
    auto window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    layout->addWidget(new QPushButton(QStringLiteral("Aplicar")));
    window->resize(120, 60);
    window->show();
    QApplication::processEvents();
    return window;
  }
  static QColor ButtonCentre(QWidget *window) {
    QPushButton *button = window->findChild<QPushButton *>();
    const QImage image = button->grab().toImage();
    // Two pixels in from the corner of a borderless button, this point shows the sheet's
    // background colour and not text.
    return image.pixelColor(2, 2);
  }

  QTemporaryDir FDir;
  QString Folder;
  QString PlainSheet;
  QPalette PlainPalette;
  TSkinData SD;
};

// The order follows skins.lst. A folder that does not exist gives an empty list, not an exception.
TEST_F(SkinDataTest, StoredSkinNamesFollowTheListInOrder) {
  EXPECT_EQ(TSkinData::StoredSkinNames(), QStringList({"CSS_Red", "CSS_Green"}));
  TSkinData::SetSkinFolder(Folder + "/none");
  EXPECT_TRUE(TSkinData::StoredSkinNames().isEmpty());
}

TEST_F(SkinDataTest, AssignedSkinReachesOpenWindowsAndWindowsMadeLater) {
  auto before = NewWindow();
  const QColor plainButton = ButtonCentre(before.get());
  // -1 means no skin is loaded.
  EXPECT_EQ(SD.LoadedSkin(), -1);

  SD.AssignStoredSkin(0);
  EXPECT_EQ(SD.LoadedSkin(), 0);
  QApplication::processEvents();
  EXPECT_EQ(ButtonCentre(before.get()), QColor(0xff, 0, 0));
  EXPECT_EQ(before->palette().color(QPalette::Window), QColor(0x20, 0, 0));
  // The plain entry sets at least the Active group, while Disabled.WindowText gives the disabled
  // group its own colour.
  EXPECT_EQ(before->palette().color(QPalette::Active, QPalette::WindowText), QColor(0xff, 0xe0, 0xe0));
  EXPECT_EQ(before->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(0x80, 0x60, 0x60));

  auto later = NewWindow();
  EXPECT_EQ(ButtonCentre(later.get()), QColor(0xff, 0, 0));
  EXPECT_EQ(later->palette().color(QPalette::Window), QColor(0x20, 0, 0));

  SD.AssignStoredSkin(1);
  QApplication::processEvents();
  EXPECT_EQ(SD.LoadedSkin(), 1);
  EXPECT_EQ(ButtonCentre(before.get()), QColor(0, 0xff, 0));
  EXPECT_EQ(ButtonCentre(later.get()), QColor(0, 0xff, 0));
  // This check makes sure the green seen above comes from the skin and not from the plain style.
  EXPECT_NE(plainButton, QColor(0, 0xff, 0));
}

TEST_F(SkinDataTest, ClearRestoresThePlainLookExactly) {
  auto window = NewWindow();
  const QImage plain = window->grab().toImage();
  SD.AssignStoredSkin(1);
  QApplication::processEvents();
  // This check makes sure the skin really changed the pixels, so the equality after ClearSkin
  // means something.
  EXPECT_NE(window->grab().toImage(), plain);

  SD.ClearSkin();
  QApplication::processEvents();
  EXPECT_EQ(SD.LoadedSkin(), -1);
  EXPECT_EQ(qApp->styleSheet(), PlainSheet);
  EXPECT_EQ(QApplication::palette(), PlainPalette);
  EXPECT_EQ(window->grab().toImage(), plain);
  // A window made after clearing must look plain too, so no sheet or palette is left for new
  // widgets.
  EXPECT_EQ(NewWindow()->grab().toImage(), plain);
}

TEST_F(SkinDataTest, InheritedFontsComeBackWithThePlainLook) {
  QWidget window;
  QFont bold = window.font();
  bold.setBold(true);
  bold.setPixelSize(13);
  auto *group = new QWidget(&window);
  group->setFont(bold);
  auto *button = new QPushButton(QStringLiteral("General"), group);
  window.show();
  QApplication::processEvents();
  ASSERT_TRUE(button->font().bold());
  const QImage plain = button->grab().toImage();

  SD.AssignStoredSkin(0);
  QApplication::processEvents();
  EXPECT_TRUE(button->font().bold());
  // Also in a window made while the skin is on.
  QWidget later;
  auto *laterGroup = new QWidget(&later);
  laterGroup->setFont(bold);
  auto *laterButton = new QPushButton(QStringLiteral("Fijo"), laterGroup);
  later.show();
  QApplication::processEvents();
  EXPECT_TRUE(laterButton->font().bold());
  // And where the parent's font comes after the child was polished.
  QWidget late;
  auto *lateGroup = new QWidget(&late);
  auto *lateButton = new QPushButton(QStringLiteral("0"), lateGroup);
  // The child is polished before the parent gets its font, so this checks that a font set later
  // still reaches the child under the skin.
  lateButton->ensurePolished();
  lateGroup->setFont(bold);
  late.show();
  QApplication::processEvents();
  EXPECT_TRUE(lateButton->font().bold());
  EXPECT_EQ(lateButton->font().pixelSize(), 13);
  SD.AssignStoredSkin(1);
  QApplication::processEvents();
  EXPECT_TRUE(button->font().bold());
  EXPECT_TRUE(laterButton->font().bold());
  EXPECT_TRUE(lateButton->font().bold());

  SD.ClearSkin();
  QApplication::processEvents();
  EXPECT_TRUE(laterButton->font().bold());
  EXPECT_TRUE(button->font().bold());
  EXPECT_EQ(button->font().pixelSize(), 13);
  // A pixel-equal result means both the font and the style came back.
  EXPECT_EQ(button->grab().toImage(), plain);
}

TEST_F(SkinDataTest, IndexOutsideTheListChangesNothing) {
  SD.AssignStoredSkin(0);
  const QString sheet = qApp->styleSheet();
  // Values of -1, one past the end and far beyond are all ignored. An exception would fail the
  // test, so none is expected.
  for (int index : {-1, 2, 7, 1000}) {
    SD.AssignStoredSkin(index);
    EXPECT_EQ(SD.LoadedSkin(), 0) << index;
    EXPECT_EQ(qApp->styleSheet(), sheet) << index;
  }
}

TEST_F(SkinDataTest, BrokenSkinRaisesAndKeepsTheCurrentLook) {
  struct Case {
    const char *what;
    QByteArray palette; // written as green.pal; empty: green.qss removed instead
  };
  // Four palette errors: an unknown role, a five-digit colour, a line with no '=', and a palette
  // without Button, which must be present. The fifth case removes green.qss.
  const Case cases[] = {
      {"unknown role", "Window=#002000\nButton=#004000\nWindowColour=#000000\n"},
      {"bad colour", "Window=#002000\nButton=#00400\n"},
      {"line without equals sign", "Window=#002000\nButton #004000\n"},
      {"no Button colour", "Window=#002000\n"},
      {"missing style sheet", ""},
  };
  for (const Case &c : cases) {
    // Skin 0 is reloaded each round, so every case starts from the same look while green's files
    // keep what earlier cases wrote.
    SD.AssignStoredSkin(0);
    const QString sheet = qApp->styleSheet();
    const QPalette palette = QApplication::palette();
    if (c.palette.isEmpty())
      QFile::remove(Folder + "/green.qss");
    else
      WriteFile(Folder + "/green.pal", c.palette);
    // After the error, LoadedSkin, the sheet and the application palette must all be as they were
    // before the call.
    EXPECT_THROW(SD.AssignStoredSkin(1), EInOutError) << c.what;
    EXPECT_EQ(SD.LoadedSkin(), 0) << c.what;
    EXPECT_EQ(qApp->styleSheet(), sheet) << c.what;
    EXPECT_EQ(QApplication::palette(), palette) << c.what;
  }
}

TEST_F(SkinDataTest, ReadStoredSkinGivesNameSheetAndPalette) {
  const TSkinData::TStoredSkin skin = TSkinData::ReadStoredSkin(1);
  EXPECT_EQ(skin.Name, "CSS_Green");
  EXPECT_TRUE(skin.StyleSheet.contains("#00ff00"));
  EXPECT_EQ(skin.Palette.color(QPalette::Window), QColor(0, 0x20, 0));
  EXPECT_EQ(skin.Palette.color(QPalette::Button), QColor(0, 0x40, 0));
  // ReadStoredSkin raises for indices outside the two-entry list, while AssignStoredSkin silently
  // ignores them.
  EXPECT_THROW(TSkinData::ReadStoredSkin(2), EInOutError);
  EXPECT_THROW(TSkinData::ReadStoredSkin(-1), EInOutError);
}

// The plain look's highlight: one too light for its text is darkened until
// the text reads on it (Qt's stock light blue under white), a dark text gets
// a lighter highlight, and a legible one is kept as it is.
TEST(SkinDataPlainLook, HighlightIsMadeLegibleAgainstItsText) {
  // These lambdas compute relative luminance and contrast ratio, and 4.5 is the usual minimum for
  // normal text. For example, #308cc6 has luminance of about 0.23, so against white the ratio is
  // 1.05/0.28 ≈ 3.7 and the highlight must change. #1f4f8f gives about 8.2 and must stay.
  auto luminance = [](const QColor &c) {
    auto channel = [](double s) { return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  auto contrast = [&](const QColor &a, const QColor &b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
  };
  const QPalette saved = QApplication::palette();
  struct Case {
    const char *highlight, *text;
    bool changes;
  } cases[] = {
      {"#308cc6", "#ffffff", true},  {"#ffff00", "#ffffff", true},  {"#404040", "#505050", true},
      {"#1f4f8f", "#ffffff", false}, {"#ffe080", "#000000", false},
  };
  for (const Case &c : cases) {
    QPalette palette = saved;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      palette.setColor(group, QPalette::Highlight, QColor(c.highlight));
      palette.setColor(group, QPalette::HighlightedText, QColor(c.text));
    }
    // Active and Inactive are both set, and both are checked after construction.
    QApplication::setPalette(palette);
    // Only constructing a TSkinData is expected to adjust the palette here, since no skin is
    // assigned.
    TSkinData sd;
    const QPalette now = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      const QColor highlight = now.color(group, QPalette::Highlight);
      EXPECT_GE(contrast(highlight, QColor(c.text)), 4.5) << c.highlight << " " << c.text;
      EXPECT_EQ(highlight != QColor(c.highlight), c.changes) << c.highlight << " " << c.text;
      EXPECT_EQ(now.color(group, QPalette::HighlightedText), QColor(c.text));
    }
    // Only the highlight may change; Window stays as saved.
    EXPECT_EQ(now.color(QPalette::Active, QPalette::Window), saved.color(QPalette::Active, QPalette::Window));
  }
  // This plain TEST has no fixture TearDown, so it puts the application palette back itself.
  QApplication::setPalette(saved);
}

} // namespace

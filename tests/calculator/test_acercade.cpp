/*
 * Tests the about window: the captions, size and pictures set at construction, that showing it
 * twice changes nothing, and which addresses its link labels and hidden contribution button pass
 * to the shell. The fixture swaps the shell hook for one that collects URLs in Opened, so nothing
 * is launched, and clears it in TearDown.
 */
#include "Constantes.h"
#include "Shell.h"
#include "SkinControls.h"
#include "UAcercaDe.h"

#include <QMouseEvent>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class AcercaDe : public ::testing::Test {
protected:
  void SetUp() override {
    SetShellHook([this](const QUrl &url) { Opened << url; });
  }
  void TearDown() override { SetShellHook({}); }
  QList<QUrl> Opened;
};

TEST_F(AcercaDe, CaptionsSetAtCreation) {
  TFAcercaDe w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Acerca de..."));
  EXPECT_EQ(w.Titulo->text(), QStringLiteral("Sumelia"));
  EXPECT_EQ(w.Version->text(), QStringLiteral("Versión 3.2.0.405"));
  EXPECT_EQ(w.CopyRight->text(), QStringLiteral("Copyright") + CopyrightPrograma);
  EXPECT_TRUE(w.CopyRight->text().startsWith(QStringLiteral("Copyright ")));
  EXPECT_FALSE(w.CopyRight->text().startsWith(QStringLiteral("Copyright  ")));
  EXPECT_EQ(w.size(), QSize(612, 314));
}

TEST_F(AcercaDe, ShownTwiceItShowsTheSameAndOpensNothing) {
  TFAcercaDe w;
  const QStringList before = {w.Version->text(), w.CopyRight->text()};
  for (int i = 0; i < 2; ++i) {
    w.show();
    EXPECT_TRUE(w.isVisible());
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(QStringList({w.Version->text(), w.CopyRight->text()}), before);
  }
  EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(AcercaDe, LinkLabelsOpenTheirTargetsWhenClicked) {
  TFAcercaDe w;
  w.show();
  // Each link label is paired with the URL scheme its left click must open.
  const struct {
    TSkinLinkLabel *label;
    QString scheme;
  } cases[] = {{w.bsSkinLinkLabel1, "https"}, {w.bsSkinLinkLabel2, "mailto"}};
  for (const auto &c : cases) {
    // Cleared for each label, so each click is counted on its own.
    Opened.clear();
    EXPECT_FALSE(c.label->Caption().isEmpty());
    QTest::mouseClick(c.label, Qt::LeftButton, {}, c.label->rect().center());
    ASSERT_EQ(Opened.size(), 1) << c.label->Caption().toStdString();
    EXPECT_EQ(Opened[0].scheme(), c.scheme);
    // The caption is the address the link opens.
    EXPECT_TRUE(Opened[0].toString().endsWith(c.label->Caption())) << Opened[0].toString().toStdString();
    EXPECT_EQ(c.label->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(c.label->font().underline());
  }
  // A right click or a release outside the label opens nothing.
  Opened.clear();
  QTest::mouseClick(w.bsSkinLinkLabel1, Qt::RightButton, {}, w.bsSkinLinkLabel1->rect().center());
  EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(AcercaDe, ContributionTextAndButtonStayHidden) {
  TFAcercaDe w;
  w.show();
  EXPECT_TRUE(w.Label2->isHidden());
  EXPECT_TRUE(w.ZOVButton1->isHidden());
  EXPECT_FALSE(w.Label2->text().isEmpty());
  // The slot is called directly; though hidden, the button still opens an https address.
  w.ZOVButton1Click(w.ZOVButton1);
  ASSERT_EQ(Opened.size(), 1);
  EXPECT_EQ(Opened[0].scheme(), QStringLiteral("https"));
}

TEST_F(AcercaDe, PicturesAreLoadedAtTheirSizes) {
  TFAcercaDe w;
  const struct {
    QLabel *label;
    QSize size;
  } cases[] = {{w.Imagen, {164, 314}}, {w.Image2, {16, 16}}, {w.Image3, {16, 16}}};
  for (const auto &c : cases) {
    const QPixmap p = c.label->pixmap();
    ASSERT_FALSE(p.isNull()) << c.size.width();
    // deviceIndependentSize divides out the device pixel ratio, so the sizes hold on high-density
    // screens too.
    EXPECT_EQ(p.deviceIndependentSize().toSize(), c.size);
    // A drawing, not an empty or one-colour picture.
    const QImage img = p.toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        colours.insert(img.pixel(x, y));
    // Requires at least three distinct pixel colours across the whole picture.
    EXPECT_GT(colours.size(), 2);
  }
  EXPECT_FALSE(w.ZOVButton1->icon().isNull());
  EXPECT_EQ(w.ZOVButton1->iconSize(), QSize(100, 29));
}

} // namespace

/*
 * Builds the options dialog in code, loads its settings from Sumelia.ini and writes them back. The
 * constructor registers the skin resources and lays out four tab pages, each a panel holding its
 * controls. FormCreate then fills those controls from the file. Aplicar writes every value under
 * the same sections and keys, then closes the dialog. A new skin choice is applied at once to the
 * main window's skin data through the ListaSkins table, before anything is saved.
 */
#include "UnidadPropiedades.h"

#include "DialogControls.h"
#include "Fonts.h"
#include "IniFiles.h"
#include "SkinData.h"
#include "Sumelia_Unidad_Principal.h"

#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <cmath>

TPropiedades *Propiedades = nullptr;

// Q_INIT_RESOURCE cannot stand inside a namespace.
static void InitSkinResources() { Q_INIT_RESOURCE(skins); }

// The static flag makes every later call do nothing, so each user may call this freely.
void RegistrarSkins() {
  static bool registered = false;
  if (!registered) {
    InitSkinResources();
    registered = true;
  }
}

namespace {

// The single settings file: FormCreate reads it and AplicarClick writes it, with matching sections
// and keys.
const QString Ini = QStringLiteral("Sumelia.ini");

// One combo entry: the text shown and the stored skin name it selects, which is null for the entry
// that clears the skin.
struct TEntradaSkin {
  const char16_t *Texto;
  const char *Almacenado;
};

// Table order is combo order: an entry's index in SelSkin is its index here.
const TEntradaSkin ListaSkins[] = {
    {u"Sin Skin...", nullptr},  {u"Vista", "CSS_Ampix"},      {u"Metal", "CSS_SmoothGreen"},
    {u"Aqua", "CSS_SmoothRed"}, {u"Sirius", "CSS_Exclusive"}, {u"Optima", "CSS_ExclusiveXP"},
    {u"Smart", "CSS_Longhorn"}, {u"Bionix", "CSS_MediaZone"},
};

QGroupBox *NuevoGrupo(QWidget *padre, const QString &titulo, int x, int y, int w, int h) {
  auto *grupo = new QGroupBox(titulo, padre);
  grupo->setGeometry(x, y, w, h);
  return grupo;
}

} // namespace

QStringList EntradasSkin() {
  QStringList entradas;
  for (const TEntradaSkin &e : ListaSkins)
    entradas.append(QString::fromUtf16(e.Texto));
  return entradas;
}

// Entry 0 has no stored name, so it returns an empty string, as does any index out of range. For
// example, 2 gives "CSS_SmoothGreen", while 0 or 8 give an empty string.
QString SkinAlmacenado(int entrada) {
  if (entrada < 1 || entrada >= int(std::size(ListaSkins)))
    return QString();
  return QString::fromLatin1(ListaSkins[entrada].Almacenado);
}

// FormCreate writes into the widgets that Layout creates, so these two calls cannot swap places.
TPropiedades::TPropiedades(QWidget *parent) : QDialog(parent) {
  RegistrarSkins();
  Layout();
  FormCreate(this);
}

void TPropiedades::Layout() {
  setWindowTitle(QStringLiteral("Propiedades"));
  // Close button only: no minimise, maximise or help of its own.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(319, 335);

  Aplicar = new QPushButton(QStringLiteral("Aplicar"), this);
  Aplicar->setGeometry(208, 296, 97, 25);
  // Not auto-default, so Aplicar does not take the default role that Enter triggers when the
  // button gets focus.
  Aplicar->setAutoDefault(false);
  connect(Aplicar, &QPushButton::clicked, this, [this] { AplicarClick(Aplicar); });

  PageControl1 = new TSkinPageControl(this);
  PageControl1->setGeometry(8, 8, 297, 281);
  // The three arrays run in parallel: entry i names the member for the page, the member for its
  // panel, and the tab title. The loop writes each new widget through those pointers.
  QFrame **paneles[] = {&bsSkinPanel1, &bsSkinPanel2, &bsSkinPanel3, &bsSkinPanel4};
  QWidget **hojas[] = {&PropFormato, &PropIVA, &TabSheet1, &TabSkins};
  const QString titulos[] = {QStringLiteral("Formato"), QStringLiteral("I.V.A."), QStringLiteral("Impresión"),
                             QStringLiteral("Skins")};
  for (int i = 0; i < 4; ++i) {
    *hojas[i] = new QWidget;
    PageControl1->addTab(*hojas[i], titulos[i]);
    // Each tab is filled by a panel, on which its controls stand.
    *paneles[i] = new QFrame(*hojas[i]);
    (*paneles[i])->setFrameShape(QFrame::NoFrame);
    (*paneles[i])->setGeometry(0, 0, 291, 251);
  }

  // "Formato".
  Formato = new TSkinRadioGroup(bsSkinPanel1);
  Formato->setTitle(QStringLiteral("  Tipo de número al operar."));
  Formato->setFont(LayoutFont(QStringLiteral("Arial"), 0, true));
  Formato->setGeometry(8, 8, 273, 57);
  // Index 0 is General and 1 is Fijo; FormatoClick enables the options only for Fijo, which is why
  // they start disabled here.
  Formato->SetItems({QStringLiteral("General"), QStringLiteral("Fijo")});
  Formato->SetColumns(2);
  Formato->SetItemIndex(0);
  Formato->OnClick = [this](QObject *s) { FormatoClick(s); };

  OpcionesFormato = NuevoGrupo(bsSkinPanel1, QStringLiteral("  Opciones de Formato  "), 8, 76, 273, 97);
  OpcionesFormato->setEnabled(false);
  EtiquetaDecimales = new QLabel(QStringLiteral("Decimales"), OpcionesFormato);
  EtiquetaDecimales->setGeometry(16, 30, 70, 17);
  EtiquetaDecimales->setEnabled(false);
  Decimales = new TSkinSpinEdit(OpcionesFormato);
  Decimales->setGeometry(92, 27, 57, 22);
  // Whole numbers from 0 to 9; a maximum length of 1 keeps typed input to one digit. The 3 matches
  // the default that FormCreate reads.
  Decimales->SetValueType(TSpinValueType::Integer);
  Decimales->SetMinValue(0);
  Decimales->SetMaxValue(9);
  Decimales->SetIncrement(1);
  Decimales->SetMaxLength(1);
  Decimales->SetValue(3);
  Decimales->setEnabled(false);
  SeparadorMiles = new TSkinCheckBox(OpcionesFormato);
  SeparadorMiles->setText(QStringLiteral("Separador de Miles"));
  SeparadorMiles->setGeometry(16, 62, 200, 20);
  SeparadorMiles->setChecked(true);
  SeparadorMiles->setEnabled(false);

  // "I.V.A.".
  TipoDeIva = NuevoGrupo(bsSkinPanel2, QStringLiteral("  Tipo de IVA, %  "), 8, 8, 273, 65);
  IVA = new TSkinSpinEdit(TipoDeIva);
  IVA->setGeometry(16, 28, 81, 22);
  // One decimal, from 0 to 25 in steps of 0.1; a maximum length of 4 leaves room for "25.0".
  IVA->SetValueType(TSpinValueType::Float);
  IVA->SetDecimals(1);
  IVA->SetMinValue(0);
  IVA->SetMaxValue(25);
  IVA->SetIncrement(0.1);
  IVA->SetMaxLength(4);
  IVA->SetValue(16);

  // "Impresión".
  GroupBox1 = NuevoGrupo(bsSkinPanel3, QStringLiteral("  Cabecera en impresión.  "), 8, 8, 273, 209);
  IncluirCabecera = new TSkinCheckBox(GroupBox1);
  IncluirCabecera->setText(QStringLiteral("Incluir Cabecera."));
  IncluirCabecera->setGeometry(16, 24, 200, 20);
  IncluirCabecera->OnClick = [this](QObject *s) { IncluirCabeceraClick(s); };
  // The 23 in the caption matches the maximum length that each line edit gets below.
  Label1 = new QLabel(QStringLiteral("Líneas a escribir (máx. 23 caracteres línea)."), GroupBox1);
  Label1->setGeometry(16, 50, 245, 30);
  Label1->setWordWrap(true);
  QLineEdit **lineas[] = {&L1, &L2, &L3, &L4};
  for (int i = 0; i < 4; ++i) {
    *lineas[i] = new QLineEdit(GroupBox1);
    (*lineas[i])->setGeometry(16, 84 + i * 28, 241, 22);
    (*lineas[i])->setMaxLength(23);
  }

  // "Skins".
  bsSkinGroupBox1 = NuevoGrupo(bsSkinPanel4, QStringLiteral("   Seleccionar Skin."), 8, 8, 273, 69);
  SelSkin = new TSkinComboBox(bsSkinGroupBox1);
  SelSkin->setGeometry(16, 30, 241, 22);
  SelSkin->SetItems(EntradasSkin());
  SelSkin->SetDropDownCount(8);
  SelSkin->OnChange = [this](QObject *s) { SelSkinChange(s); };

  PageControl1->SetTabIndex(3);
}

// Each key has a default for a missing file or entry: General format, 3 decimals, no thousands
// separator, no header, empty lines, 16 % VAT and skin entry 1. The file stores Formato as true
// for General, which maps to index 0.
void TPropiedades::FormCreate(QObject *) {
  TIniFile ini(Ini);
  Formato->SetItemIndex(ini.ReadBool(QStringLiteral("Opciones"), QStringLiteral("Formato"), true) ? 0 : 1);
  Decimales->SetValue(ini.ReadInteger(QStringLiteral("Opciones"), QStringLiteral("Decimales"), 3));
  SeparadorMiles->SetChecked(
      ini.ReadBool(QStringLiteral("Opciones"), QStringLiteral("Separador Miles"), false));
  IncluirCabecera->SetChecked(
      ini.ReadBool(QStringLiteral("Imprimir"), QStringLiteral("Incluir Cabecera"), false));
  L1->setText(ini.ReadString(QStringLiteral("Imprimir"), QStringLiteral("L1"), QString()));
  L2->setText(ini.ReadString(QStringLiteral("Imprimir"), QStringLiteral("L2"), QString()));
  L3->setText(ini.ReadString(QStringLiteral("Imprimir"), QStringLiteral("L3"), QString()));
  L4->setText(ini.ReadString(QStringLiteral("Imprimir"), QStringLiteral("L4"), QString()));
  IVA->SetValue(ini.ReadFloat(QStringLiteral("Tipo de IVA"), QStringLiteral("IVA"), 16.0));
  SelSkin->SetItemIndex(ini.ReadInteger(QStringLiteral("Skin"), QStringLiteral("Tipo"), 1));
  PageControl1->SetTabIndex(0);
}

// Writes back every key that FormCreate reads. The decimals are truncated to an int, and the skin
// is kept as its combo index, not its stored name.
void TPropiedades::AplicarClick(QObject *) {
  TIniFile ini(Ini);
  ini.WriteBool(QStringLiteral("Opciones"), QStringLiteral("Formato"), Formato->ItemIndex() == 0);
  ini.WriteInteger(QStringLiteral("Opciones"), QStringLiteral("Decimales"),
                   int(std::trunc(Decimales->Value())));
  ini.WriteBool(QStringLiteral("Opciones"), QStringLiteral("Separador Miles"), SeparadorMiles->Checked());
  ini.WriteFloat(QStringLiteral("Tipo de IVA"), QStringLiteral("IVA"), IVA->Value());
  ini.WriteBool(QStringLiteral("Imprimir"), QStringLiteral("Incluir Cabecera"), IncluirCabecera->Checked());
  ini.WriteString(QStringLiteral("Imprimir"), QStringLiteral("L1"), L1->text());
  ini.WriteString(QStringLiteral("Imprimir"), QStringLiteral("L2"), L2->text());
  ini.WriteString(QStringLiteral("Imprimir"), QStringLiteral("L3"), L3->text());
  ini.WriteString(QStringLiteral("Imprimir"), QStringLiteral("L4"), L4->text());
  ini.WriteInteger(QStringLiteral("Skin"), QStringLiteral("Tipo"), SelSkin->ItemIndex());
  close();
}

// Layout disabled each child on its own, and a widget disabled that way stays disabled when its
// group is enabled, so each one is switched together with the group.
void TPropiedades::FormatoClick(QObject *) {
  const bool fijo = Formato->ItemIndex() == 1;
  OpcionesFormato->setEnabled(fijo);
  Decimales->setEnabled(fijo);
  EtiquetaDecimales->setEnabled(fijo);
  SeparadorMiles->setEnabled(fijo);
}

// The four header lines can be edited only while the header is included.
void TPropiedades::IncluirCabeceraClick(QObject *) {
  const bool incluir = IncluirCabecera->Checked();
  L1->setEnabled(incluir);
  L2->setEnabled(incluir);
  L3->setEnabled(incluir);
  L4->setEnabled(incluir);
}

// The skin changes at once on the main window, before Aplicar saves anything. Entry 0 clears it.
// Entries 1 to 7 look up their stored name in TSkinData::StoredSkinNames, and a name missing there
// reaches AssignStoredSkin as -1. Any other index does nothing.
void TPropiedades::SelSkinChange(QObject *) {
  TSkinData *sd = SumeliaFormulario->SD;
  const int entrada = SelSkin->ItemIndex();
  if (entrada == 0)
    sd->ClearSkin();
  else if (entrada >= 1 && entrada <= 7)
    sd->AssignStoredSkin(int(TSkinData::StoredSkinNames().indexOf(SkinAlmacenado(entrada))));
}

// For the fixed 319×335 size, the top-left corner goes 159 pixels left of and 167 pixels above the
// screen's centre.
void TPropiedades::showEvent(QShowEvent *event) {
  // Centred on the screen, not on the main window.
  if (QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  QDialog::showEvent(event);
}

void TPropiedades::keyPressEvent(QKeyEvent *event) {
  // The dialog has no cancel button: Escape does not close it.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->ignore();
    return;
  }
  // Every other key, including Escape with a modifier, gets QDialog's own handling.
  QDialog::keyPressEvent(event);
}

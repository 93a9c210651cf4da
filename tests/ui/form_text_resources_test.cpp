// SPDX-License-Identifier: Apache-2.0
// The four built-in resources, byte for byte: each is written out here from
// its table, each value with the type the table gives it, and compared with
// what the program carries.

#include "ui/form_text_resources.h"

#include "ui/form_text_bytes.h"

#include <gtest/gtest.h>

namespace receiptnet::ui {
namespace {

using namespace receiptnet::testing::form_text;

// Rebuilds each of the four built-in form text resources from row tables and compares them byte
// for byte with what findFormTextResource returns. The main window tables give a MainForm root
// with nested labels, buttons, a panel and a memo. Accented French values are typed as UTF-8 texts
// and plain ones as short texts. The dialog table keeps both languages side by side, and
// dialogRows picks one column. Each case also pins the total byte count, so a table edit that
// shifts the size is caught even when the built resource changed in step.
const std::vector<Row> kFr = {
    {0, "FR", "MainForm"},
    {1, "TLabel", "Label1", {caption(utf8Text("Cet exemple montre comment détecter les imprimantes EPSON TICKET "
                                              "en réseau et lancer une impression SANS driver imprimante !"))}},
    {1, "TLabel", "Label2", {caption(utf8Text("Interface réseau"))}},
    {1, "TLabel", "Label7", {caption(utf8Text("Veuillez sélectionner une imprimante"))}},
    {1, "TButton", "Button1", {caption(shortText("Rechercher les imprimants"))}},
    {1, "TPanel", "Panel1"},
    {2, "TLabel", "Label5", {caption(utf8Text("Testé sur une imprimante EPSON TM T88V"))}},
    {2, "TButton", "Button2", {caption(shortText("Imprimer un text brut"))}},
    {2, "TMemo", "Memo1", {property("Lines.Strings", textList({shortText("Impression de texte simple"),
                                                               shortText("Sur plusieurs lignes")}))}},
    {2, "TButton", "Button3", {caption(shortText("Imprimer un bitmap"))}},
    {2, "TButton", "Button4", {caption(shortText("Couper le papier"))}},
    {2, "TButton", "Button5", {caption(shortText("Ouvrir le tiroir caisse"))}},
    {2, "TButton", "Button6", {caption(utf8Text("Impression code à barres"))}},
    {1, "TButton", "Button7", {caption(shortText("Configurer l'imprimante"))}},
};

// Every English value here is a short text, even where the French row uses UTF-8.
const std::vector<Row> kEn = {
    {0, "EN", "MainForm"},
    {1, "TLabel", "Label1", {caption(shortText("This sample shows how to detect EPSON receipt network printers and "
                                               "start printing without driver !"))}},
    {1, "TLabel", "Label2", {caption(shortText("Network interface"))}},
    {1, "TLabel", "Label7", {caption(shortText("Select a printer first"))}},
    {1, "TButton", "Button1", {caption(shortText("Search printers"))}},
    {1, "TPanel", "Panel1"},
    {2, "TLabel", "Label5", {caption(shortText("Tested on EPSON TM T88V"))}},
    {2, "TButton", "Button2", {caption(shortText("Print plain text"))}},
    {2, "TMemo", "Memo1", {property("Lines.Strings", textList({shortText("Print plain text"),
                                                               shortText("on multiple lines")}))}},
    {2, "TButton", "Button3", {caption(shortText("Print a bitmap"))}},
    {2, "TButton", "Button4", {caption(shortText("Cut paper"))}},
    {2, "TButton", "Button5", {caption(shortText("Open drawer"))}},
    {2, "TButton", "Button6", {caption(shortText("Print barcode"))}},
    {1, "TButton", "Button7", {caption(shortText("Configure printer"))}},
};

// The dialog's rows: class, name, French value, English value.
struct DialogRow {
    // Row class and component name, shared by both languages; each language field holds a complete
    // typed value, type byte included.
    const char* className;
    const char* name;
    ByteString fr;
    ByteString en;
};

// French values with accents are UTF-8 texts, and all other French values and every English value
// are short texts.
const std::vector<DialogRow> kDialog = {
    {"TLabel", "Label1", utf8Text("Numéro de série"), shortText("Serial Number")},
    {"TLabel", "Label2", utf8Text("Version matérielle"), shortText("Hardware Ver.")},
    {"TLabel", "Label3", shortText("Version logicielle"), shortText("Software Ver.")},
    {"TLabel", "Label4", shortText("Adresse MAC"), shortText("MAC Address")},
    {"TLabel", "Label5", shortText("ID Imprimante"), shortText("Printer ID")},
    {"TLabel", "Label6", shortText("Type d'imprimante"), shortText("Printer Type")},
    {"TLabel", "Label7", shortText("Version ROM"), shortText("ROM Version")},
    {"TLabel", "Label8", utf8Text("Modèle imprimante"), shortText("Model Name")},
    {"TLabel", "Label9", shortText("Adresse IP"), shortText("IP Address")},
    {"TLabel", "Label10", utf8Text("Masque réseau"), shortText("Subnet Mask")},
    {"TLabel", "Label11", shortText("Passerelle"), shortText("Gateway")},
    {"TLabel", "Label12", shortText("Localisation"), shortText("Localisation")},
    {"TLabel", "Label13", shortText("Administrateur"), shortText("Administrator")},
    {"TButton", "Button2", shortText("Annuler"), shortText("Cancel")},
};

// Builds a root row whose class name is label and whose name is ConfigForm, then one level-1 row
// for each kDialog entry. Its caption is read through the member pointer, so &DialogRow::en gives
// Label1 the short text "Serial Number".
std::vector<Row> dialogRows(const char* label, ByteString DialogRow::*value)
{
    std::vector<Row> rows = {{0, label, "ConfigForm"}};
    for (const DialogRow& r : kDialog)
        rows.push_back({1, r.className, r.name, {caption(r.*value)}});
    return rows;
}

struct ResourceCase {
    const char* askedAs; // the name as a caller spells it
    ByteString bytes;
    // Expected length of bytes, e.g. 799 for the French main form; checked separately from the
    // content.
    std::size_t size;
};

class BuiltInFormTextTest : public ::testing::TestWithParam<ResourceCase> {};

TEST_P(BuiltInFormTextTest, HoldsTheBytesOfItsTable)
{
    const ResourceCase& c = GetParam();
    EXPECT_EQ(c.bytes.size(), c.size);
    // The lookup ignores letter case: "en" finds the resource whose root class is EN.
    const auto found = findFormTextResource(QString::fromLatin1(c.askedAs));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->toStdString(), c.bytes);
}

// The fourth case asks for config_EN but builds its root with the spelling Config_EN, so the
// stored bytes keep their own case while the asked name differs. The test name generator reuses
// askedAs.
INSTANTIATE_TEST_SUITE_P(
    Resources, BuiltInFormTextTest,
    ::testing::Values(ResourceCase{"FR", resource(kFr), 799}, ResourceCase{"en", resource(kEn), 656},
                      ResourceCase{"Config_FR", resource(dialogRows("Config_FR", &DialogRow::fr)), 600},
                      ResourceCase{"config_EN", resource(dialogRows("Config_EN", &DialogRow::en)), 549}),
    [](const auto& info) { return std::string(info.param.askedAs); });

// Only the four known names, in any letter case, are found. A different language, the empty name,
// an extension, a bare prefix, an extra letter and a folder path all give nothing.
TEST(BuiltInFormTextTest, OtherNamesFindNothing)
{
    for (const char* name : {"DE", "", "FR.bin", "Config_", "CONFIG_FRX", "form_texts/FR"})
        EXPECT_FALSE(findFormTextResource(QString::fromLatin1(name)).has_value()) << name;
}

} // namespace
} // namespace receiptnet::ui

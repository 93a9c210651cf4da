// SPDX-License-Identifier: Apache-2.0
// Writes the four built-in form text resources:
//   make_form_texts OUTPUT_DIR
// writes FR.bin and EN.bin (the main window) and CONFIG_FR.bin and
// CONFIG_EN.bin (the configuration dialog). The results are committed in
// resources/form_texts/; run this again only to change a text.
//
// A text made only of ASCII characters is written as a short text, any other
// as a UTF-8 text, so the same table always gives the same bytes.

#include "ui/form_text_format.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace format = receiptnet::ui::form_text;

// One property of a control: path is written as its name, texts holds a single entry for a plain
// text, and isList wraps the texts between a list marker and an end marker.
struct Property {
    std::string path;
    std::vector<std::string> texts; ///< UTF-8
    bool isList = false;
};

struct Entry {
    std::string className;
    std::string name;
    std::vector<Property> properties;
    std::vector<Entry> children;
};

Property caption(std::string text)
{
    return {"Caption", {std::move(text)}};
}

Property memoLines(std::string first, std::string second)
{
    return {"Lines.Strings", {std::move(first), std::move(second)}, true};
}

// Builds a control with a single property and no children, the shape used for every label and
// button in both forms.
Entry component(std::string className, std::string name, Property property)
{
    return {std::move(className), std::move(name), {std::move(property)}, {}};
}

// The main window's texts, in the order and nesting of its controls: the
// print tests are children of Panel1.
struct MainFormTexts {
    std::string resourceName;
    std::string label1, label2, label7, button1;
    std::string label5, button2, memoLine1, memoLine2, button3, button4, button5, button6;
    std::string button7;
};

// Panel1 is built first and moved in as the fifth child, so Writer emits its own children, Label5
// through Button6, between Button1 and Button7 in the byte stream.
Entry mainForm(const MainFormTexts& t)
{
    Entry panel{"TPanel", "Panel1", {}, {
        component("TLabel", "Label5", caption(t.label5)),
        component("TButton", "Button2", caption(t.button2)),
        {"TMemo", "Memo1", {memoLines(t.memoLine1, t.memoLine2)}, {}},
        component("TButton", "Button3", caption(t.button3)),
        component("TButton", "Button4", caption(t.button4)),
        component("TButton", "Button5", caption(t.button5)),
        component("TButton", "Button6", caption(t.button6)),
    }};
    return {t.resourceName, "MainForm", {}, {
        component("TLabel", "Label1", caption(t.label1)),
        component("TLabel", "Label2", caption(t.label2)),
        component("TLabel", "Label7", caption(t.label7)),
        component("TButton", "Button1", caption(t.button1)),
        std::move(panel),
        component("TButton", "Button7", caption(t.button7)),
    }};
}

// The dialog's thirteen labels and its cancel button, in this order.
Entry configForm(std::string resourceName, const std::vector<std::string>& captions)
{
    Entry root{std::move(resourceName), "ConfigForm", {}, {}};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        // Every caption but the last becomes a label numbered from one, and the last becomes
        // Button2. The fourteen captions given in main yield Label1 to Label13 then Button2; a
        // single caption gives only Button2, and an empty list gives a dialog with no children.
        const bool isLabel = i + 1 < captions.size();
        root.children.push_back(component(isLabel ? "TLabel" : "TButton",
                                          isLabel ? "Label" + std::to_string(i + 1) : "Button2",
                                          caption(captions[i])));
    }
    return root;
}

class Writer {
public:
    // Writes a length byte and then the raw bytes, so no string here may exceed 255 bytes; a
    // longer one throws length_error before anything is appended.
    void shortString(const std::string& s)
    {
        if (s.size() > 255)
            throw std::length_error("short string longer than 255 bytes: " + s);
        bytes_.push_back(char(s.size()));
        bytes_ += s;
    }

    // Pure ASCII goes out as a tag and a short string, so an ASCII text over 255 bytes throws;
    // anything else gets a tag, a four-byte little-endian byte count and the bytes. For example
    // "Numéro de série" holds two two-byte é and takes 17 bytes, written as 17, 0, 0, 0 after the
    // tag.
    void text(const std::string& utf8)
    {
        const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                       [](char c) { return std::uint8_t(c) < 0x80; });
        if (ascii) {
            bytes_.push_back(char(format::kShortText));
            shortString(utf8);
            return;
        }
        bytes_.push_back(char(format::kUtf8Text));
        for (int shift = 0; shift < 32; shift += 8)
            bytes_.push_back(char((utf8.size() >> shift) & 0xFF));
        bytes_ += utf8;
    }

    // Layout of one control: class name, name, then each property's path and texts, an end marker
    // closing the properties, every child in turn, and an end marker closing the children. A
    // caption control with no children therefore ends in two end markers back to back.
    void entry(const Entry& e)
    {
        shortString(e.className);
        shortString(e.name);
        for (const Property& p : e.properties) {
            shortString(p.path);
            if (p.isList)
                bytes_.push_back(char(format::kTextList));
            for (const std::string& t : p.texts)
                text(t);
            if (p.isList)
                bytes_.push_back(char(format::kEndMarker));
        }
        bytes_.push_back(char(format::kEndMarker));
        for (const Entry& child : e.children)
            entry(child);
        bytes_.push_back(char(format::kEndMarker));
    }

    std::string resource(const Entry& root)
    {
        // Assigning the signature, rather than appending to it, resets the buffer left by the
        // previous call, so one Writer serves all four resources in main.
        bytes_ = std::string(format::kSignature);
        entry(root);
        return std::move(bytes_);
    }

private:
    std::string bytes_;
};

void write(const std::filesystem::path& path, const std::string& bytes)
{
    // A file that cannot be opened leaves the stream failed, so the write does nothing and the
    // check below throws; the size line is printed only on success.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the output directory, is expected; anything else prints the usage line
    // and exits with status 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_form_texts OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    Writer writer;
    // Designated initializers must follow the declaration order of MainFormTexts, and any field
    // left out becomes an empty string. Exceptions from Writer or write are not caught here, so a
    // failure stops the program with the earlier files already written.
    write(out / "FR.bin", writer.resource(mainForm({
        .resourceName = "FR",
        .label1 = "Cet exemple montre comment détecter les imprimantes EPSON TICKET en réseau "
                  "et lancer une impression SANS driver imprimante !",
        .label2 = "Interface réseau",
        .label7 = "Veuillez sélectionner une imprimante",
        .button1 = "Rechercher les imprimants",
        .label5 = "Testé sur une imprimante EPSON TM T88V",
        .button2 = "Imprimer un text brut",
        .memoLine1 = "Impression de texte simple",
        .memoLine2 = "Sur plusieurs lignes",
        .button3 = "Imprimer un bitmap",
        .button4 = "Couper le papier",
        .button5 = "Ouvrir le tiroir caisse",
        .button6 = "Impression code à barres",
        .button7 = "Configurer l'imprimante",
    })));
    write(out / "EN.bin", writer.resource(mainForm({
        .resourceName = "EN",
        .label1 = "This sample shows how to detect EPSON receipt network printers "
                  "and start printing without driver !",
        .label2 = "Network interface",
        .label7 = "Select a printer first",
        .button1 = "Search printers",
        .label5 = "Tested on EPSON TM T88V",
        .button2 = "Print plain text",
        .memoLine1 = "Print plain text",
        .memoLine2 = "on multiple lines",
        .button3 = "Print a bitmap",
        .button4 = "Cut paper",
        .button5 = "Open drawer",
        .button6 = "Print barcode",
        .button7 = "Configure printer",
    })));
    write(out / "CONFIG_FR.bin", writer.resource(configForm("Config_FR", {
        "Numéro de série", "Version matérielle", "Version logicielle", "Adresse MAC",
        "ID Imprimante", "Type d'imprimante", "Version ROM", "Modèle imprimante",
        "Adresse IP", "Masque réseau", "Passerelle", "Localisation", "Administrateur",
        "Annuler",
    })));
    write(out / "CONFIG_EN.bin", writer.resource(configForm("Config_EN", {
        "Serial Number", "Hardware Ver.", "Software Ver.", "MAC Address",
        "Printer ID", "Printer Type", "ROM Version", "Model Name",
        "IP Address", "Subnet Mask", "Gateway", "Localisation", "Administrator",
        "Cancel",
    })));
    return 0;
}

#include "app/settings/gui_settings.h"

#include "app/settings/product_registry.h"

namespace qm {
namespace {

void ForEachValue(GuiSettings& settings, auto visit) {
    visit(R"(GUI Settings\Font)", "FontName", settings.FontName);
    visit(R"(GUI Settings\Font)", "Size", settings.FontSize);
    visit(R"(GUI Settings\Font)", "Bold", settings.Bold);
    visit(R"(GUI Settings\Font)", "Italic", settings.Italic);
    visit(R"(GUI Settings\Font)", "Underline", settings.Underline);
    visit(R"(GUI Settings\Font)", "Align", settings.Align);
    visit(R"(GUI Settings\Color)", "Foreground", settings.Foreground);
    visit(R"(GUI Settings\Color)", "Background", settings.Background);
    visit(R"(GUI Settings\NewScreenshot)", "Width", settings.NewWidth);
    visit(R"(GUI Settings\NewScreenshot)", "Height", settings.NewHeight);
    visit(R"(GUI Settings\NewScreenshot)", "BackgroundColor", settings.NewBackground);
    visit(R"(GUI Settings\ObjectProperties)", "Transparency", settings.Transparency);
    visit(R"(GUI Settings\ObjectProperties)", "Shadow", settings.Shadow);
    visit("GUI Settings", "ExportFileTypeIndex", settings.ExportFileTypeIndex);
}

struct Reader {
    void operator()(const char* key, const char* name, QString& value) { value = RegReadString(key, name, value); }
    void operator()(const char* key, const char* name, int& value) { value = RegReadInteger(key, name, value); }
    void operator()(const char* key, const char* name, bool& value) { value = RegReadBool(key, name, value); }
};

struct Writer {
    void operator()(const char* key, const char* name, const QString& value) { RegWriteString(key, name, value); }
    void operator()(const char* key, const char* name, int value) { RegWriteInteger(key, name, value); }
    void operator()(const char* key, const char* name, bool value) { RegWriteBool(key, name, value); }
};

}  // namespace

GuiSettings LoadGuiSettings() {
    GuiSettings settings;
    ForEachValue(settings, Reader());
    return settings;
}

void SaveGuiSettings(GuiSettings settings) {
    settings.FontName = settings.FontName.section('=', 0, 0);
    ForEachValue(settings, Writer());
}

}  // namespace qm

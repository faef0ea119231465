// The editor window. It owns the command groups and the tray icon, and connects menus, buttons and events to them.
#pragma once

#include <QMainWindow>
#include <QStringList>

#include "app/capture/capture_command.h"
#include "app/editor/commands/edit_commands.h"
#include "app/editor/commands/layer_commands.h"
#include "app/editor/commands/project_commands.h"
#include "app/editor/commands/share_commands.h"
#include "app/editor/commands/zoom_commands.h"
#include "app/editor/tools/annotation_tools.h"
#include "components/help/help_viewer.h"
#include "components/tray/tray_icon.h"

namespace qm {

class TMailToForm;

class TMainForm : public QMainWindow, public CaptureHost {
public:
    explicit TMainForm(SettingsController& settings);

    // Once, after SetGuiSettings. The arguments, joined by blanks, may name a project to open.
    void InitializeEditor(const QStringList& arguments);

    GuiSettings GetGuiSettings() const;
    void SetGuiSettings(const GuiSettings& settings);

    Editor& GetEditor() { return editor_; }
    TLumivexVect& GetView() { return editor_.LumivexVect; }
    CanvasCommands& GetCanvasCommands() { return canvas_; }
    OutputCommands& GetOutputCommands() { return outputs_; }
    ProjectCommands& GetProjectCommands() { return projects_; }
    ShareCommands& GetShareCommands() { return share_; }
    CaptureCommand& GetCaptureCommand() { return capture_; }
    TShellTrayIcon& GetTrayIcon() { return trayIcon_; }
    // Made at first use, and kept with what the user has entered.
    TMailToForm& GetMailToForm();

    QWidget& GetWindow() override { return *this; }
    void SetForegroundColor(TColor color) override { editor_.Tools.pnlForeColor->SetColor(color); }
    void AddCapture(const TIEBitmap& picture) override;

    // Also the property controls and the canvas size.
    void UpdateEditState();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using Command = std::function<void()>;

    Command ThenUpdate(Command command);
    void Bind(QAction& action, Command command);
    void BindFileCommands();
    void BindEditCommands();
    void BindLayerCommands();
    void BindViewAndHelpCommands();
    void ListenToView();
    void ListenToObjects();
    void SetUpTray();

    void LumivexVectMouseMove(QPoint client);
    void actHelpAboutExecute();
    // Ends the program, unless the user keeps an unsaved document open.
    bool Exit();

    SettingsController& settings_;
    Editor editor_{*this};
    PropertyControls properties_{editor_};
    AnnotationTools tools_{editor_, properties_, settings_.Get()};
    EditCommands edit_{editor_};
    LayerCommands layers_{editor_};
    CanvasCommands canvas_{editor_};
    OutputCommands outputs_{editor_, canvas_, settings_.Get()};
    ProjectCommands projects_{editor_, canvas_, outputs_};
    ZoomCommands zoom_{editor_};
    CaptureCommand capture_{*this, settings_};
    TShellTrayIcon trayIcon_{this};
    ShareCommands share_{editor_, outputs_, settings_, trayIcon_};
    THtmlHelpViewer helpViewer_;
    TMailToForm* mailToForm_ = nullptr;
    bool aboutIsShown_ = false;
    bool firstPaint_ = true;
};

}  // namespace qm

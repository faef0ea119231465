// A shown editor window, the mouse and keys to work it, and answers for the dialogs that it opens.
#pragma once

#include <gmock/gmock.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>

#include "app/editor/main_form.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace qm {

// Deals with each modal dialog as it appears. A message box gets Answer, and its text is noted.
class DialogAnswers {
public:
    DialogAnswers() {
        timer_.callOnTimeout([this] { DealWith(qobject_cast<QDialog*>(QApplication::activeModalWidget())); });
        timer_.start(1);
    }

    QMessageBox::StandardButton Answer = QMessageBox::Yes;
    QStringList Messages;
    // For the other dialogs, in turn. When there are no more, a dialog is cancelled.
    std::deque<std::function<void(QDialog&)>> Steps;

private:
    void DealWith(QDialog* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            Messages.append(box->text());
            (box->button(Answer) ? box->button(Answer) : box->buttons().front())->click();
        } else if (dialog && Steps.empty()) {
            dialog->reject();
        } else if (dialog) {
            // Outside this timer's event, so that the timer can deal with the dialogs that the step opens.
            QMetaObject::invokeMethod(
                dialog, [dialog, step = Steps.front()] { step(*dialog); }, Qt::QueuedConnection);
            Steps.pop_front();
        }
    }

    QTimer timer_;
};

// Points are pixels of the canvas, which starts white and 400 x 300.
class EditorTest : public testing::Test {
protected:
    EditorTest() {
        QGuiApplication::clipboard()->clear();
        form.SetGuiSettings({.NewWidth = "400", .NewHeight = "300", .NewBackground = clWhite});
        form.InitializeEditor({});
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form, 30'000));
    }

    // No two of its pixels are alike for long.
    static QImage Pattern(QSize size) {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(x * 7, y * 5, (x ^ y) * 16));
        }
        return image;
    }

    // The layer becomes the current one.
    void AddLayer(const QRect& place) {
        TIEBitmap picture;
        picture.Assign(TBitmap(Pattern(place.size())));
        editor.SelectLayer(editor.AddPictureLayer(picture));
        view.GetCurrentLayer().SetPos(place.topLeft());
        view.Update();
        form.UpdateEditState();
    }

    QPoint Client(QPoint point) const { return view.GetViewport().BitmapToScreen(point); }

    void Drag(QPoint from, QPoint to) {
        view.MouseDown({Client(from), Qt::LeftButton, Qt::LeftButton});
        if (to != from) view.MouseMove({Client(to), Qt::NoButton, Qt::LeftButton});
        view.MouseUp({Client(to), Qt::LeftButton});
        QCoreApplication::processEvents();
    }
    void ClickAt(QPoint point) { Drag(point, point); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&view, key, modifiers); }

    static void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void Use(Tool tool) { Click(&tools.Button(tool)); }
    static void Choose(ChoiceDropDown* dropDown, int index) {
        dropDown->show();
        Click(&dropDown->Button(index));
    }

    // The object stays selected.
    int Draw(Tool tool, QPoint from, QPoint to) {
        Use(tool);
        Drag(from, to);
        view.DeactivateTextEdit();
        return view.GetSelObject(0);
    }

    void SelectArea(QPoint from, QPoint to) {
        Use(tbSelectRectangle);
        Drag(from, to);
    }

    // Leaves the selection as it is.
    QImage Picture() {
        const std::vector<int> selected = editor.SelectedObjects();
        view.Objects().ClearSelection();
        TLumivexVect target;
        form.GetOutputCommands().ComposeOutputImage(target);
        for (const int hobj : selected) view.Objects().AddToSelection(hobj);
        return target.GetIEBitmap()->GetTBitmap().GetImage().convertToFormat(QImage::Format_RGB32);
    }
    TColor ColorAt(QPoint point) { return ToColor(Picture().pixelColor(point)); }

    QString Status(StatusPanel panel) const { return editor.StatusBar.Panels[static_cast<int>(panel)].GetText(); }

    static QByteArray Contents(const QString& path) {
        QFile file(path);
        return file.open(QFile::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    DialogAnswers dialogs;
    SettingsController settings;
    TMainForm form{settings};
    Editor& editor = form.GetEditor();
    TLumivexVect& view = editor.LumivexVect;
    EditorActions& actions = editor.Actions;
    ToolPanel& tools = editor.Tools;
};

}  // namespace qm

#pragma once

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "doubles/fakeboard.h"
#include "session/boardsession.h"
#include "support/ownusersettings.h"
#include "support/tempdir.h"
#include "window/mainwindow.h"

namespace nubric::test {

// A window test in a working folder of its own, as the tool works in the
// user's, reaching the window's controls by their object names as a user's
// clicks do.
class WindowFixture : public ::testing::Test {
protected:
    WindowFixture() : m_oldFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(m_folder.path());
    }
    ~WindowFixture() override
    {
        m_form.reset();
        std::filesystem::current_path(m_oldFolder);
        // Whatever the test did, the window's thread never touched a port.
        EXPECT_EQ(m_board.callsOn(std::this_thread::get_id()), 0u);
    }

    // Opens and shows the window on a board stand-in (m_port) that every
    // port the window makes reaches, and on the facts given, or the system's.
    MainWindow& openOnFakeBoard(std::unique_ptr<PortFacts> facts = nullptr)
    {
        m_form = std::make_unique<MainWindow>(m_board.maker(), std::move(facts));
        m_form->show();
        return *m_form;
    }

    template <class T>
    T* child(const char* name)
    {
        T* widget = m_form->findChild<T*>(QString::fromLatin1(name));
        if (widget == nullptr)
            ADD_FAILURE() << "no control " << name;
        return widget;
    }

    // The entry of that object name among the menu's, or its submenus'; null if none.
    static QAction* entry(const QMenu* menu, const char* name)
    {
        for (QAction* action : menu->actions()) {
            if (action->objectName() == QLatin1String(name))
                return action;
            if (const QMenu* submenu = action->menu(); submenu != nullptr)
                if (QAction* found = entry(submenu, name))
                    return found;
        }
        return nullptr;
    }

    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    // A click into the terminal box, and the wait until its connect has ended, opened or not.
    void clickIntoBox()
    {
        QTest::mouseClick(child<QPlainTextEdit>("Text8")->viewport(), Qt::LeftButton);
        waitForConnect();
    }
    void waitForConnect()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_form->session().connecting(); }, 10000));
    }
    void type(const char* box, const QString& text) { child<QLineEdit>(box)->setText(text); }

    void clickRow(const char* list, int row)
    {
        QAbstractItemView* view = child<QAbstractItemView>(list);
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Does what action does, answering each question it asks (a modal
    // message box) by its object name; a question not answered is failed
    // and cancelled. The names of the questions asked, in order.
    QStringList answering(const std::function<void()>& action,
                          const std::map<QString, std::function<void(QMessageBox&)>>& answers)
    {
        QStringList asked;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible() || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            asked << box->objectName();
            const auto answer = answers.find(box->objectName());
            if (answer != answers.end()) {
                answer->second(*box);
            } else {
                ADD_FAILURE() << "not expected: " << box->objectName().toStdString() << ": "
                              << box->informativeText().toStdString();
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        poll.start();
        action();
        return asked;
    }

    QStringList rows(const char* list = "List1")
    {
        QStringList texts;
        const QAbstractItemModel* model = child<QAbstractItemView>(list)->model();
        for (int i = 0; i < model->rowCount(); ++i)
            texts << model->data(model->index(i, 0)).toString();
        return texts;
    }

    OwnUserSettings m_userSettings;
    TempDir m_folder;
    std::filesystem::path m_oldFolder;
    FakeBoard m_board;
    FakeBoard* const m_port = &m_board;
    std::unique_ptr<MainWindow> m_form;
};

}  // namespace nubric::test

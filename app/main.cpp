#include "about/about.h"
#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/SingleInstance.h"
#include "window/Divo.h"

TForm1* Form1 = nullptr;

int main() {
    // One face per user session: a second start shows the first one's menu at the cursor, so
    // the user sees where it is, and ends before it creates anything or touches a file.
    TSingleInstance instance(SessionLockName, FaceWindowClass);
    if (!instance.First()) {
        instance.AskFirstToShowMenu();
        return 0;
    }
    TApplication app;
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Form1->AnswerLaterStarts(instance);
        Application->CreateForm(AboutBox);
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    }
    return 0;
}

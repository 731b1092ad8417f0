#include "about/about.h"
#include "platform/Application.h"
#include "platform/Exception.h"
#include "window/Divo.h"

TForm1* Form1 = nullptr;

int main() {
    TApplication app;
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->CreateForm(AboutBox);
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    }
    return 0;
}

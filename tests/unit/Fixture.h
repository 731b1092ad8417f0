#pragma once
// A fresh headless machine in a temporary working folder, with the face window on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bmp.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/headless/Headless.h"
#include "window/Divo.h"

class DivoTest : public ::testing::Test {
protected:
    DivoTest() { Headless::Reset(); }

    // The face window as its form creates it, without running FormCreate.
    TForm1& Bare() {
        app.reset();
        app = std::make_unique<TApplication>();
        form = TComponent::Create<TForm1>(app.get());
        form->Handle();
        return *form;
    }
    // The face window as the entry point creates it: FormCreate runs.
    TForm1& Start() {
        app.reset();
        app = std::make_unique<TApplication>();
        app->CreateForm(form);
        return *form;
    }

    void Ini(const std::string& text) const { folder.Write("glimsy.ini", text); }
    std::string ReadIni() const { return folder.Read("glimsy.ini"); }
    // A face picture of one colour with a darker square where the eyes are.
    void Picture(int number, std::int32_t w, std::int32_t h, std::uint32_t colour = 0xFFE99A) const {
        TBitmap b;
        b.Width = w;
        b.Height = h;
        b.Pixels.assign(size_t(w) * size_t(h), colour);
        folder.Write("faces/" + std::to_string(number) + ".bmp", EncodeBmp24(b));
    }
    static std::vector<std::string> Log() { return Headless::Log(); }
    static std::vector<std::string> MessageBoxes() {
        std::vector<std::string> boxes;
        for (const auto& e : Headless::Log())
            if (e.rfind("MessageBox ", 0) == 0) boxes.push_back(e.substr(11));
        return boxes;
    }

    Headless::TTempFolder folder;
    std::unique_ptr<TApplication> app;
    TForm1* form = nullptr;
};

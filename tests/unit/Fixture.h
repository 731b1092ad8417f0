#pragma once
// A fresh headless machine in a temporary working folder, with the face window on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/FaceDescription.h"
#include "config/Settings.h"
#include "platform/Bmp.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/IniFiles.h"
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
    // A face picture of one colour with a darker patch where each eye is: the box its pupil
    // travels in, as the face's section in the settings file written so far gives it.
    void Picture(int number, std::int32_t w, std::int32_t h, std::uint32_t colour = 0xFFE99A) const {
        TBitmap b;
        b.Width = w;
        b.Height = h;
        b.Pixels.assign(size_t(w) * size_t(h), colour);
        for (const TRect& eye : EyePatches(number)) {
            const TRect inside = eye.Intersect({0, 0, w, h});
            for (std::int32_t y = inside.Top; y < inside.Bottom; ++y)
                for (std::int32_t x = inside.Left; x < inside.Right; ++x)
                    b.Pixels[size_t(y) * size_t(w) + size_t(x)] = EyeColour(colour);
        }
        folder.Write("faces/" + std::to_string(number) + ".bmp", EncodeBmp24(b));
    }
    static constexpr TColor EyeColour(TColor skin) { return (skin >> 1) & 0x7F7F7F; }
    // Where the pupils of face number travel: none when the settings file does not describe it.
    static std::vector<TRect> EyePatches(int number) {
        if (!FileExists(SettingsFile)) return {};
        TIniFile ini(SettingsFile);
        const std::vector<std::string> names = ReadCatalogue(ini).Names;
        TFaceGeometry g;
        if (number < 0 || size_t(number) >= names.size() || !ReadFaceDescription(ini, names[size_t(number)], g))
            return {};
        std::vector<TRect> eyes;
        for (const std::int32_t x : {g.LeftEyeX, g.RightEyeX}) {
            const std::int64_t top = std::int64_t(g.LeftEyeY) + 7;
            eyes.push_back({SaturateInt32(std::int64_t(x) - g.Dim), SaturateInt32(top - g.DimY),
                            SaturateInt32(std::int64_t(x) + g.PupW + g.Dim), SaturateInt32(top + g.PupH + g.DimY)});
        }
        return eyes;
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

/*
 * Runs Dear ImGui on the game's window and draws two pages with it: the debug console and a
 * full-window stop message. Create starts the ImGui context and then the two backends, and the
 * destructor takes them down in reverse. Each drawing call is a complete ImGui frame, from
 * NewFrame to Render, inside a scope that restores the GL state. No option values are kept here:
 * they are read from the console on each draw, and edits go straight back to it.
 */
#include "engine/render/DebugConsoleOverlay.h"

#include "engine/device/DebugConsole.h"
#include "engine/render/GlUtil.h"
#include "engine/render/GlWindow.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

namespace engine::render {

std::unique_ptr<DebugConsoleOverlay> DebugConsoleOverlay::Create(GlWindow& window, std::string& error) {
    std::unique_ptr<DebugConsoleOverlay> overlay(new DebugConsoleOverlay());
    IMGUI_CHECKVERSION();
    // The destructor destroys the context unconditionally, so it has to exist before any early
    // return lets go of the overlay.
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written next to the game
    ImGui::StyleColorsDark();
    overlay->m_sdl = ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.Context());
    if (!overlay->m_sdl) {
        error = "ImGui's SDL backend did not start";
        return nullptr;
    }
    overlay->m_gl = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!overlay->m_gl) {
        error = "ImGui's OpenGL backend did not start";
        // m_sdl is already true here, so dropping the overlay shuts down the SDL backend and the
        // context but skips the OpenGL backend.
        return nullptr;
    }
    return overlay;
}

DebugConsoleOverlay::~DebugConsoleOverlay() {
    // The backends keep their data in the ImGui context, so both must stop before it is destroyed.
    if (m_gl) ImGui_ImplOpenGL3_Shutdown();
    if (m_sdl) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DebugConsoleOverlay::ProcessEvent(const SDL_Event& event, bool consoleVisible) {
    // ImGui gets the event even while the console is hidden, so its view of keys and mouse buttons
    // is current when the page appears.
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!consoleVisible) return false;
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        // ImGui updates the capture flags in NewFrame, so the answer reflects the last frame
        // drawn, not this event.
        case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
        default: return false;
    }
}

void DebugConsoleOverlay::Draw(device::DebugConsole& console) {
    if (!console.Visible()) return;
    GlStateScope scope;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImGuiIO& io = ImGui::GetIO();
    // FirstUseEver applies the position and size once, and the user's later moves are kept. On a
    // 1280 by 720 display the window starts at 8,8 and measures 1264 by 432.
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x - 16, io.DisplaySize.y * 0.6f), ImGuiCond_FirstUseEver);
    bool open = true;
    if (ImGui::Begin("Debug console (`)", &open)) {
        for (const std::string& category : console.Categories()) {
            if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            for (const device::DebugOption* option : console.OptionsIn(category)) {
                // Puts the widget's id under the option's name, so an option named like its
                // category does not share the header's id.
                ImGui::PushID(option->name.c_str());
                switch (option->kind) {
                    case device::DebugOptionKind::Action:
                        if (ImGui::Button(option->name.c_str())) console.Invoke(option->name);
                        break;
                    case device::DebugOptionKind::Toggle: {
                        bool value = console.GetBool(option->name).value_or(false);
                        if (ImGui::Checkbox(option->name.c_str(), &value)) console.SetBool(option->name, value);
                        break;
                    }
                    case device::DebugOptionKind::Int: {
                        int value = console.GetInt(option->name).value_or(0);
                        // Returns true for typed input only on Enter, so a half-typed number does
                        // not reach the console. The buttons step by 1, or by 10 with Ctrl held.
                        if (ImGui::InputInt(option->name.c_str(), &value, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue))
                            console.SetInt(option->name, value);
                        break;
                    }
                    case device::DebugOptionKind::Float: {
                        float value = console.GetFloat(option->name).value_or(0.0f);
                        if (ImGui::InputFloat(option->name.c_str(), &value, 0.1f, 1.0f, "%.3f", ImGuiInputTextFlags_EnterReturnsTrue))
                            console.SetFloat(option->name, value);
                        break;
                    }
                }
                ImGui::PopID();
            }
        }
        if (!console.SystemInfo().empty() && ImGui::CollapsingHeader("System", ImGuiTreeNodeFlags_DefaultOpen)) {
            std::string lastCategory;
            for (const device::DebugSystemInfo& line : console.SystemInfo()) {
                // A heading is printed whenever the category differs from the previous line's:
                // categories A, A, B, A give the headings A, B, A. Leading lines with an empty
                // category get none.
                if (line.category != lastCategory) ImGui::TextDisabled("%s", line.category.c_str());
                lastCategory = line.category;
                // The value function runs on every frame the section is open, so it should be
                // cheap; a line without one shows an empty value.
                const std::string value = line.value ? line.value() : std::string();
                ImGui::Text("%s: %s", line.title.c_str(), value.c_str());
            }
        }
        if (ImGui::CollapsingHeader("Info", ImGuiTreeNodeFlags_DefaultOpen)) {
            if (ImGui::SmallButton("Clear")) console.ClearInfo();
            ImGui::BeginChild("info", ImVec2(0, 0), true);
            for (const std::string& line : console.InfoLines()) ImGui::TextUnformatted(line.c_str());
            // Follows new lines only when the view is already at the bottom, so a user who has
            // scrolled up keeps their place.
            if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
            ImGui::EndChild();
        }
    }
    // ImGui requires End after every Begin, even when Begin returns false for a collapsed window.
    ImGui::End();
    // The title bar's close button clears open. The console is hidden only after the window is
    // finished, and this frame is still rendered.
    if (!open) console.SetVisible(false);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DebugConsoleOverlay::DrawStopMessage(const std::string& title, const std::string& text) {
    GlStateScope scope;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImGuiIO& io = ImGui::GetIO();
    // With no condition given, position and size are set again on every call, so the page follows
    // a resized window.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::SetNextWindowBgAlpha(1.0f);
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("##stop", nullptr, flags)) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.45f, 0.4f, 1.0f));
        ImGui::TextUnformatted(title.c_str());
        ImGui::PopStyleColor();
        ImGui::Separator();
        // Zero wraps the text at the window's right edge, which matters because the page has no
        // scrollbar.
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(text.c_str());
        ImGui::PopTextWrapPos();
        ImGui::Spacing();
        ImGui::TextDisabled("Close the window to quit.");
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine::render

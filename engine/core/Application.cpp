/*
 * Forwards each call: quitting and the running state go to Engine, pause and focus to
 * ObjectSystem.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"
#include "engine/core/ObjectSystem.h"

void Application::Quit() { Engine::Get().RequestQuit(); }
bool Application::isPlaying() { return Engine::Get().running(); }
void Application::SendPause(bool paused) { ObjectSystem::SendApplicationPause(paused); }
void Application::SendFocus(bool focused) { ObjectSystem::SendApplicationFocus(focused); }

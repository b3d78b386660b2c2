#pragma once

#include <memory>

namespace engine
{
class Engine;
}

namespace services
{
struct Services;
}

namespace app
{
// Owns the engine and the outside services of one run and keeps them current for exactly
// their life. Teardown runs in the reverse of the order things point at each other: the game
// modules (into the display tree and the services), then the services (their clients hold
// the engine's timers and frame listeners), then the engine. A run that needs no services
// (the contact sheet) never starts them.
class Session
{
  public:
    // Takes the run's engine (made by engine::Engine::Create) and makes it current.
    explicit Session(std::unique_ptr<engine::Engine> engine);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    engine::Engine& Engine() { return *mEngine; }

    // After the settings are read (the desktop clients take addresses from them), before
    // the start-up routine loads the modules (the push client starts while they load).
    void StartServices();

  private:
    std::unique_ptr<engine::Engine> mEngine;
    std::unique_ptr<services::Services> mServices;
};
} // namespace app

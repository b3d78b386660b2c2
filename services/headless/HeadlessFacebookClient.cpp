/*
 * Answers Facebook calls in a headless run without any network. Each public call is written to the
 * engine's journal; login, request and dialog calls also build an event from HeadlessScript and
 * pass it to Deliver. A zero-delay timer then hands it to the listener stored by Login, so no
 * answer arrives inside the call that caused it, and without a listener it is dropped.
 */
#include "services/headless/HeadlessFacebookClient.h"

#include "services/HeadlessScript.h"

#include "engine/system/Engine.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

namespace services
{
namespace
{
void Record(nlohmann::json entry)
{
    engine::Current().GetJournal().Add(std::move(entry));
}

nlohmann::json ParamsObject(const FacebookParams& params)
{
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : params)
        object[key] = value;
    return object;
}

std::string Lower(std::string s)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
} // namespace

HeadlessFacebookClient::HeadlessFacebookClient() = default;
HeadlessFacebookClient::~HeadlessFacebookClient() = default;

// The listener is looked up when the timer fires, so a request made before a second Login is
// answered to the second listener. mLife guards the captured this.
void HeadlessFacebookClient::Deliver(FacebookEvent event)
{
    // A zero delay fires at the next frame step, like every other headless answer.
    engine::Current().GetTimers().After(0, mLife.Bind(
                                               [this, event = std::move(event)]
                                               {
                                                   if (!mListener)
                                                       return;
                                                   // A copy: the listener may log in again, which
                                                   // replaces mListener while it runs.
                                                   Listener listener = mListener;
                                                   listener(event);
                                               }));
}

void HeadlessFacebookClient::Login(const std::string&, Listener listener,
                                   const std::vector<std::string>& permissions)
{
    Record(nlohmann::json::array({"facebook", "login", permissions}));
    mListener = std::move(listener);
    FacebookEvent event;
    event.kind = FacebookEventKind::Session;
    // The outcome is read now: a `service facebook login` line after this call applies to
    // the next login.
    event.phase = HeadlessScript::Get().FacebookLoginOk() ? "login" : "loginCancelled";
    Deliver(std::move(event));
}

void HeadlessFacebookClient::Request(const std::string& path, const std::string& method,
                                     const FacebookParams& params)
{
    // The method is lowered so that "POST" and "post" give the same journal entry.
    Record(nlohmann::json::array({"facebook", Lower(method), path, ParamsObject(params)}));
    FacebookEvent event;
    event.kind = FacebookEventKind::Request;
    // The script is read during the call, as in Login, so a later change affects later requests.
    event.isError = !HeadlessScript::Get().FacebookRequestOk();
    event.response = event.isError ? R"({"error":{"message":"headless request error"}})" : R"({"id":"1_1"})";
    Deliver(std::move(event));
}

void HeadlessFacebookClient::ShowDialog(const std::string& name, const FacebookParams& params)
{
    Record(nlohmann::json::array({"facebook", "dialog", name, ParamsObject(params)}));
    FacebookEvent event;
    event.kind = FacebookEventKind::Dialog;
    // Other dialogs leave the scripted answer in place for the next "apprequests", which takes it.
    if (name == "apprequests")
        event.response = HeadlessScript::Get().TakeFacebookDialogAnswer().value_or("");
    Deliver(std::move(event));
}

// Journal entry only; no event is delivered.
void HeadlessFacebookClient::PublishInstall(const std::string& appId)
{
    Record(nlohmann::json::array({"facebook", "install", appId}));
}
} // namespace services

#include "app/ServiceCommand.h"

#include "services/HeadlessScript.h"

namespace app
{
engine::Status ApplyServiceCommand(const std::string& name, const std::string& args)
{
    // The headless clients own the meaning of these lines; the script is process-wide and
    // read by them whenever they answer.
    return services::HeadlessScript::Get().Set(name, args);
}
} // namespace app

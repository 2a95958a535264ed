/*
 * Picks from the option table what a page's address may carry, to test one argument or to name
 * them all in words; PAGE_RECORD is added to the names only.
 */
#include "app/page_options.h"

#include <algorithm>

#include "app/options.h"

namespace app {

std::vector<std::string_view> page_option_names() {
    std::vector<std::string_view> names;
    for (const OptionSpec& option : option_table())
        if (option.in_page) names.push_back(option.name.substr(2));
    names.push_back(PAGE_RECORD.substr(2));
    return names;
}

bool in_page(std::string_view arg) {
    // Without '=' find gives npos and the whole argument is kept, so "--mute" and "--volume=40"
    // both work.
    const std::string_view name = arg.substr(0, arg.find('='));
    return std::any_of(option_table().begin(), option_table().end(),
                       [name](const OptionSpec& option) { return option.in_page && option.name == name; });
}

std::string page_options_said() {
    const std::vector<std::string_view> names = page_option_names();
    std::string said;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) said += i + 1 == names.size() ? " and " : ", ";
        said += names[i];
    }
    return said;
}

}  // namespace app

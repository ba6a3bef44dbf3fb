#include "same_file.h"

#include <filesystem>
#include <system_error>

bool is_same_file(const char *input_name, const char *output_name) {
    std::error_code failed;
    return std::filesystem::is_regular_file(input_name, failed) &&
           std::filesystem::equivalent(input_name, output_name, failed);
}

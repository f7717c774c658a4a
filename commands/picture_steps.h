// The steps the picture commands share: the name prompt, the picture file a
// typed name stands for, and drawing the work buffer's block at the canvas.
#pragma once

#include <string>
#include <string_view>

namespace kelmor::core {
class Program;
}

namespace kelmor::commands {

// The name prompt: the typed item becomes FileName (an empty answer too).
// True when a name was typed.
bool AskPictureName(core::Program& program, std::string_view prompt);

// The prompt with `name` as if typed there, and `name` as FileName.
void ShowTypedName(core::Program& program, std::string_view prompt,
                   std::string_view name);

// Where the picture FileName + ".bsv" lives; raises 5 for a device name and
// 64 for a name the rules refuse, before any file is touched.
std::string PicturePath(const core::Program& program);

// The block in the work buffer drawn with its top-left corner at the canvas's,
// the pointer hidden around the draw.
void DrawAtCanvas(core::Program& program);

}  // namespace kelmor::commands

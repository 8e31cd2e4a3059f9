#include "platform/ui/Image.h"

namespace engine {

void Image::describe(Fields& fields) {
    fields.property<bool>(
        "enabled", [this] { return enabled(); }, [this](const bool& on) { setEnabled(on); });
    fields.add("sprite", sprite);
    fields.add("color", color);
}

}  // namespace engine

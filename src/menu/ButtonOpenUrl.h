#pragma once

#include "platform/core/Component.h"

// Opens the review link from a button that carries this component itself, so that a copy of the
// button (the review button at the end of the category list) needs no reference to the menu.
class ButtonOpenUrl : public engine::Component {
    ENGINE_COMPONENT(ButtonOpenUrl)
  public:
    static const engine::FieldTable& fields();

    void Reviews();
};

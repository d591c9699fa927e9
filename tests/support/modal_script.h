#pragma once
// The ui layer's modal seam for GoogleTest: a fixture holds a ModalScript as a member, so
// it is installed for exactly one test; every modal the test did not script, and every
// scripted one that never appeared, fails the test.

#include "platform/ui/modal_responder.h"
#include "ui_waits.h"

#include <gtest/gtest.h>

namespace korva::test {

class ModalScript : public ui::ModalResponder {
public:
    ModalScript() : ModalResponder([](const QString &message) { ADD_FAILURE() << message.toStdString(); }) {}

    /// The texts of the message boxes asked so far, in order.
    QStringList messages() const
    {
        QStringList texts;
        for (const ui::ModalRecord &r : asked())
            if (r.kind == ui::ModalRecord::Kind::Message)
                texts << r.text;
        return texts;
    }
};

}  // namespace korva::test

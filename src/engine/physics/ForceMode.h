// How a force or torque given to a Rigidbody is applied.
#pragma once

namespace engine {

enum class ForceMode {
    Force = 0,           // newtons, spread over the next physics step; depends on mass
    Acceleration = 5,    // metres per second squared over the next step; ignores mass
    Impulse = 1,         // newton-seconds, at once; depends on mass
    VelocityChange = 2,  // metres per second, at once; ignores mass
};

}  // namespace engine

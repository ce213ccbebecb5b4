# The physical effects that throw bodies about, ragdolls among them. A library of their own, since
# the health component below the game kills with them.
set(delve_game_ragdoll_sources
    crowd/ChildNumericRigidbodyHandler.cpp
    crowd/ExplosionForceApplier.cpp
    crowd/RagdollOperations.cpp
    crowd/RandomForcesApplier.cpp)

# The stickmen and their crowd: the unit, its formation and gates, the run along the track and the
# finish.
set(delve_game_crowd_sources
    crowd/CrowdGate.cpp
    crowd/CrowdGenerator.cpp
    crowd/CrowdMovement.cpp
    crowd/CrowdServices.cpp
    crowd/CrowdTypes.cpp
    crowd/PopUpText.cpp
    crowd/RunnerFinish.cpp
    crowd/Stickman.cpp)

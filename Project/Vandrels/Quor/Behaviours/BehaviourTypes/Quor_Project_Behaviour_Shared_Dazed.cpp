/*
 * Holds just the destructor's definition, kept out of the class body.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_Dazed.h"

Quor_Project_Behaviour_Shared_Dazed::~Quor_Project_Behaviour_Shared_Dazed() = default;

// The game's glass hook: this game has no glass entities, so glass messages create nothing.
#include "Kelvo/Independent/Entity/Glass/Kelvo_ClientEntity_Glass.h"

Kelvo_ClientEntity_Glass* Kelvo_ClientEntity_Glass::Project_Create(const Kelvo_Message*) { return nullptr; }

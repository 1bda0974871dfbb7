// The game's plain-fragment hook: this game makes its fragments animated, never plain.
#include "Kelvo/Independent/Entity/Ephemera/Kelvo_Entity_Fragment.h"

Kelvo_Entity_Fragment* Kelvo_Entity_Fragment::Project_Create(u32, const Kelvo_Vector_3&, const Kelvo_Matrix_3x3&,
															 const Kelvo_Vector_3&)
{
	return nullptr;
}

#pragma once
// The base of every game entity with a body on the client (actors and game objects): a renderable
// filed by GUID in the class's registry, with the physics object that gives it its body. This holds
// what the game camera reads: the registry with its lookup, the current position and orientation
// (the renderable's) and the body. The rest (damage resistance, targeting, the client-update
// payload) comes with the game's objects, and the engine's client physical object will stand between
// this class and the renderable.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"

class Kelvo_Physics_Object;

class Vand_ClientEntity_PhysicalObject : public Kelvo_Entity_Renderable
{
public:
	static constexpr u32 kuHashSize = 32;

	explicit Vand_ClientEntity_PhysicalObject(u32 uGuid);
	~Vand_ClientEntity_PhysicalObject() override;

	// Draws nothing until the game's objects bring their models.
	void Render() override {}

	// The live object with the GUID: none for 999, for an unknown GUID or for an object ready to be
	// destroyed.
	static Vand_ClientEntity_PhysicalObject* FindEntity(u32 uGuid);
	const Kelvo_Physics_Object* GetPhysicsObject() const { return m_pxDynamicObject; }

	// The body; not owned here (whoever made it destroys it).
	Kelvo_Physics_Object* m_pxDynamicObject = nullptr;

	static Kelvo_Hashed_List<Vand_ClientEntity_PhysicalObject> s_xList;
};

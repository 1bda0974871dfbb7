#pragma once
// A loaded skin: a skeleton with its model data, shared by every animated instance of it. This holds
// what the collision lookups read, the skin's collision object (none when it has none); the skin's
// bones, meshes and readers come with the animation system.
class Kelvo_Collision_Object;

class Kelvo_Hierarchy_Skin
{
public:
	const Kelvo_Collision_Object* m_pxCollisionObject = nullptr;

	virtual ~Kelvo_Hierarchy_Skin() = default;

	const Kelvo_Collision_Object* GetCollisionObject() const { return m_pxCollisionObject; }
};

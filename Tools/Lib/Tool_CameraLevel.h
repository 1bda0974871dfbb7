#pragma once
// The level of the game camera's end-to-end run and of its benchmark, as one description of quads and
// boxes: two rooms of 16 x 16 m end to end along +Z (A from z = 0, B from z = 16) behind walls 4 m
// high, joined by a doorway 3 m wide in the wall between them; a free-standing wall in room A; and in
// room B a ramp rising 2 m along +Z onto a platform. Written as the level's static world and as its
// visible world (a module per room, linked both ways) from the same quads and boxes, as the demo-disc
// builder writes its level, so that what the cameras' springs meet is what the pictures show.
//
// Faces run as the collision world's: a quad's front is the side (c1 - c0) x (c2 - c0) points to; +Y
// is down, so the floor's front faces -Y. Material 0 is the ground, 1 the walls.
#include <string>
#include <utility>
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"

class Tool_ChunkWriter;
class Tool_PhysicsEnvironmentWriter;
class Tool_VisibleWorldWriter;

class Tool_CameraLevel
{
public:
	static constexpr s16 ksGround = 0;
	static constexpr s16 ksWall = 1;
	static constexpr f32 kfWallHeight = 4.0f;

	struct Quad
	{
		Kelvo_Vector_3 m_axCorners[4];
		s16 m_sMaterial;
	};
	// A block standing on its greater y with its top at its smaller y.
	struct Box
	{
		Kelvo_Vector_3 m_xMin, m_xMax;
		s16 m_sMaterial;
	};
	static std::vector<Quad> Quads();
	static std::vector<Box> Boxes();

	// The quads and boxes as the static world, with a material for the ground and one for the walls
	// (the caller may give the materials their textures).
	static void Write(Tool_PhysicsEnvironmentWriter& rxWorld);
	// The same, and the visible world: rooms A and B, linked both ways.
	static void Write(Tool_PhysicsEnvironmentWriter& rxWorld, Tool_VisibleWorldWriter& rxVisible);
	// The level file's chunks for the pictures: the texture names ("ground.tga", "wall.tga"), the
	// materials with those textures, the static world and the visible world.
	static void WriteTextured(Tool_ChunkWriter& rxFile);
	// The two textures' files as the disc holds them (path, bytes): green and tan checkers.
	static std::vector<std::pair<std::string, std::vector<u8>>> Textures();
};

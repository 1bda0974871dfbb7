#pragma once
// The kinds of chunk that a chunk-file source lists under "chunks", each written by the fixture
// writer's own writer for it. A kind is named by the entry's "kind"; its other fields are the
// kind's own (Disc/README.md lists them).
class Tool_ChunkWriter;
class Tool_DiscObject;

// Writes the chunk (or chunks) of one entry; a bad entry fails naming its source and field.
void Tool_WriteDiscChunk(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut);

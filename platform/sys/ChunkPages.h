#pragma once
// The catalogue's large chunks straight from the kernel: aligned pages that a large
// catalogue may have backed by huge pages, and that go back to the system when freed.
namespace qv2::platform {

// Installs these pages as the model's chunk memory; call at the start of a program.
void UseSystemPagesForChunks() noexcept;

}  // namespace qv2::platform

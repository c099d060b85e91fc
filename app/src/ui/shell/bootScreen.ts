// The start page's own start screen (#fa-boot in index.html): the header and a moving line, drawn
// before any script runs or the document arrives, so the window is never blank. It stays above the
// application while the application loads the document, and goes for good the first time the
// application has something to show: the working screen, the splash, or the login form waiting for
// the user.
export function dropBootScreen(): void {
  document.getElementById('fa-boot')?.remove();
}

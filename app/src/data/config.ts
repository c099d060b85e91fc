// Build settings of this edition: where the backend lives and how the application names itself.
// The local backend emulator answers every request to this address; nothing leaves the machine.

/** The backend's base address; only its domain matters here, to recognise backend requests. */
export const BACKEND_URL = 'https://varno.supabase.co';
export const BACKEND_DOMAIN = 'varno.supabase.co';

/** The backend's public API key (a public client key, not a secret; here a placeholder). */
export const PUBLIC_KEY =
  'eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJpc3MiOiJ2YXJuby1sb2NhbCIsInJlZiI6InZhcm5vIiwicm9sZSI6ImFub24iLCJpYXQiOjE3MzU2ODk2MDAsImV4cCI6MjA1MTIyMjQwMH0.dmFybm9rZXN0LWxvY2FsLXBsYWNlaG9sZGVyLXB1YmxpYy1rZXktbm90LWE';

/** Appended to bare user names at login. */
export const USER_DOMAIN = 'varno.local';

/** The factory name the header falls back to when the document names none. */
export const FALLBACK_FACTORY_NAME = 'مصنع الإسفنج والمراتب';
/** This edition's owner, shown on screen instead of the fallback name. */
export const OWNER_COMPANY_NAME = 'الفارنو لمستلزمات المراتب';

/** Local storage key of the login session. */
export const SESSION_KEY = 'fa-session-v1';
